// The editing rules of a typed line, apart from the screen.
//
// A LineEdit is the text typed so far, the edit position (0 is before the first character,
// text.size() after the last) and the insert-mode flag. `apply_key` changes it for one key
// text and says what the console must do besides redrawing: beep, end the entry, or break.
// Keys the table does not name (Ctrl with a letter, Page Up/Down, Alt with a key, function
// keys, an empty text from a lone Shift) change nothing and make no sound.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace rodev {

struct LineEdit {
  std::string text;
  std::size_t position = 0;
  bool inserting = false;
};

enum class EditResult { carry_on, beep, enter, break_pressed };

// The most characters a typed line holds.
inline constexpr std::size_t line_limit = 255;

// Applies one key to `edit`; the text never grows past `capacity` characters.
EditResult apply_key(LineEdit& edit, std::string_view key, std::size_t capacity);

}  // namespace rodev
