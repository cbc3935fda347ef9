// Scan codes of the PC keyboard's keys without a character.
#include "platform/keys/pc_keys.h"

#include <array>

#include "platform/key_codes.h"

namespace rodev {
namespace {

// Scan codes alone, with Shift, with Ctrl and with Alt; 0 where that chord gave the key's
// character instead (Tab, Enter and Backspace alone or with Shift).
struct ScanCodes {
  unsigned char alone, shift, ctrl, alt;
};

// clang-format off
constexpr std::array<ScanCodes, 26> scan_codes = {{
    {72, 72, 141, 152},    // up
    {80, 80, 145, 160},    // down
    {75, 75, 115, 155},    // left
    {77, 77, 116, 157},    // right
    {71, 71, 119, 151},    // home
    {79, 79, 117, 159},    // end
    {73, 73, 132, 153},    // page up
    {81, 81, 118, 161},    // page down
    {82, 82, 146, 162},    // insert
    {83, 83, 147, 163},    // delete
    {76, 76, 143, 76},     // keypad centre (5 without Num Lock)
    {59, 84, 94, 104},     {60, 85, 95, 105},  {61, 86, 96, 106},  {62, 87, 97, 107},
    {63, 88, 98, 108},     {64, 89, 99, 109},  {65, 90, 100, 110}, {66, 91, 101, 111},
    {67, 92, 102, 112},    {68, 93, 103, 113},                       // F1 to F10
    {133, 135, 137, 139},  {134, 136, 138, 140},                     // F11, F12
    {0, 15, 148, 165},     // tab (Shift+Tab is the back tab)
    {0, 0, 0, 28},         // enter (Ctrl+Enter makes a line feed on the PC; here Enter)
    {0, 0, 0, 14},         // backspace
}};
// clang-format on

// The character of Tab, Enter and Backspace.
char plain_character(PcKey key) {
  switch (key) {
    case PcKey::tab: return keys::tab;
    case PcKey::enter: return keys::enter;
    default: return keys::backspace;
  }
}

}  // namespace

Modifiers modifiers_from_parameter(int parameter) {
  if (parameter < 2) return {};
  const int bits = parameter - 1;
  return {(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0};
}

std::string pc_key_text(PcKey key, Modifiers modifiers) {
  const ScanCodes& codes = scan_codes[static_cast<std::size_t>(key)];
  unsigned char code = codes.alone;
  if (modifiers.ctrl) {
    code = codes.ctrl;
  } else if (modifiers.alt) {
    code = codes.alt;
  } else if (modifiers.shift) {
    code = codes.shift;
  }
  if (code == 0) return keys::character(plain_character(key));
  return keys::scan(keys::ScanCode{code});
}

}  // namespace rodev
