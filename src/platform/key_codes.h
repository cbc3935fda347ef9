// Key texts: one character for a key that makes one, or code 0 and the PC scan code for one
// that makes none.
#pragma once

#include <string>

namespace rodev::keys {

inline constexpr char enter = 13;
inline constexpr char escape = 27;
inline constexpr char backspace = 8;
inline constexpr char tab = 9;
inline constexpr char ctrl_c = 3;

// Scan codes of keys without a character.
// clang-format off
enum ScanCode : unsigned char {
  f1 = 59, f2 = 60, f3 = 61, f4 = 62, f5 = 63, f6 = 64, f7 = 65, f8 = 66, f9 = 67, f10 = 68,
  home = 71, up = 72, page_up = 73, left = 75, right = 77, end = 79, down = 80, page_down = 81,
  insert = 82, del = 83, ctrl_left = 115, ctrl_right = 116, ctrl_end = 117, ctrl_page_down = 118,
  ctrl_home = 119, ctrl_page_up = 132, f11 = 133, f12 = 134,
  // A character the clock cannot show: the locale cannot read its bytes, or code page 437
  // lacks it. It opens the menu as any key does; a line entry refuses it with a beep.
  refused = 254,
  // A key the PC keyboard did not have (a sequence the terminal sends that means nothing
  // here): it opens the menu as any key does and does nothing in a line entry.
  unknown = 255,
};
// clang-format on

inline std::string scan(ScanCode code) {
  return std::string{'\0', static_cast<char>(code)};
}
inline std::string character(char c) {
  return std::string(1, c);
}

}  // namespace rodev::keys
