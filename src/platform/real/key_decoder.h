// Turning what the terminal library reads into the console's key texts.
//
// The library hands over either a character (a Unicode code point, already decoded from the
// terminal's UTF-8) or a key without a character, named as terminfo and the library name it
// ("KEY_UP", "KEY_F(5)", "kLFT5" for Ctrl+Left). A character becomes a one-character key text,
// a named key code 0 and its PC scan code. Characters that code page 437 lacks are refused
// (the caller beeps); keys that mean nothing to the console are ignored.
#pragma once

#include <string>
#include <string_view>

namespace rodev {

struct KeyDecision {
  enum class Kind { key, refused, ignored };
  Kind kind = Kind::ignored;
  std::string text;  // the key text, for Kind::key
  friend bool operator==(const KeyDecision&, const KeyDecision&) = default;
};

// The key text of a typed character.
KeyDecision decode_character(char32_t point);

// The key text of a key without a character, by its terminal library name.
KeyDecision decode_key_name(std::string_view name);

// The key text of Alt with a letter, which the terminal sends as Escape and the letter at
// once: code 0 and the PC scan code (so Alt+X is one key, not an Escape that would quit the
// clock); any other character as itself. The terminal reads Escape and a digit or a sign as
// the two keys they are, so an Escape typed ahead keeps its meaning in a line entry.
KeyDecision decode_alt_character(char32_t point);

}  // namespace rodev
