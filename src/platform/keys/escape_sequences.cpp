// Control sequences to keys.
#include "platform/keys/escape_sequences.h"

#include <array>
#include <optional>
#include <utility>

#include "platform/key_codes.h"
#include "platform/keys/pc_keys.h"

namespace rodev {
namespace {

// The numbers of a parameter string: "1;5" is {1, 5}; an empty field is 0; a field's
// sub-parameters (after a colon) and private markers count for nothing.
std::array<int, 3> numbers_of(std::string_view parameters) {
  std::array<int, 3> numbers{};
  std::size_t field = 0;
  bool in_sub_parameter = false;
  for (const char c : parameters) {
    if (c == ';') {
      if (++field == numbers.size()) break;
      in_sub_parameter = false;
    } else if (c == ':') {
      in_sub_parameter = true;
    } else if (c >= '0' && c <= '9' && !in_sub_parameter && numbers[field] < 100000) {
      numbers[field] = numbers[field] * 10 + (c - '0');
    }
  }
  return numbers;
}

// The key that a final byte names on its own (cursor keys, Home, End, F1 to F4).
std::optional<PcKey> key_of_final(char final_byte) {
  switch (final_byte) {
    case 'A': return PcKey::up;
    case 'B': return PcKey::down;
    case 'C': return PcKey::right;
    case 'D': return PcKey::left;
    case 'H': return PcKey::home;
    case 'F': return PcKey::end;
    case 'E': return PcKey::keypad_centre;
    case 'P': return PcKey::f1;
    case 'Q': return PcKey::f2;
    case 'R': return PcKey::f3;
    case 'S': return PcKey::f4;
    default: return std::nullopt;
  }
}

// The key of CSI number ~ (the editing keys and the function keys of the VT220 layout).
std::optional<PcKey> key_of_number(int number) {
  // clang-format off
  static constexpr std::array<std::pair<int, PcKey>, 20> numbered = {{
      {1, PcKey::home}, {2, PcKey::insert}, {3, PcKey::del}, {4, PcKey::end},
      {5, PcKey::page_up}, {6, PcKey::page_down}, {7, PcKey::home}, {8, PcKey::end},
      {11, PcKey::f1}, {12, PcKey::f2}, {13, PcKey::f3}, {14, PcKey::f4}, {15, PcKey::f5},
      {17, PcKey::f6}, {18, PcKey::f7}, {19, PcKey::f8}, {20, PcKey::f9}, {21, PcKey::f10},
      {23, PcKey::f11}, {24, PcKey::f12},
  }};
  // clang-format on
  for (const auto& [known, pc_key] : numbered) {
    if (known == number) return pc_key;
  }
  return std::nullopt;
}

// A character key sent with its modifiers as a number (CSI code;modifiers u, and xterm's
// CSI 27;modifiers;code ~).
KeyDecision character_with_modifiers(int code, Modifiers modifiers) {
  switch (code) {
    case keys::enter: return key(pc_key_text(PcKey::enter, modifiers));
    case keys::tab: return key(pc_key_text(PcKey::tab, modifiers));
    case keys::backspace:
    case 127: return key(pc_key_text(PcKey::backspace, modifiers));
    default: break;
  }
  const bool letter = (code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z');
  if (modifiers.ctrl && letter) return decode_character(static_cast<char32_t>(code & 0x1F));
  if (modifiers.alt) return decode_alt_character(static_cast<char32_t>(code));
  if (modifiers.shift && code >= 'a' && code <= 'z')
    return decode_character(static_cast<char32_t>(code - 32));
  if (code <= 0) return unknown_key();
  return decode_character(static_cast<char32_t>(code));
}

}  // namespace

KeyDecision decode_csi(std::string_view parameters, char final_byte) {
  const std::array<int, 3> numbers = numbers_of(parameters);
  const Modifiers given = modifiers_from_parameter(numbers[1]);
  if (const auto pc_key = key_of_final(final_byte)) return key(pc_key_text(*pc_key, given));
  switch (final_byte) {
    case '~':
      if (numbers[0] == 27) return character_with_modifiers(numbers[2], given);
      [[fallthrough]];
    case '^':    // rxvt: Ctrl
    case '$':    // rxvt: Shift
    case '@': {  // rxvt: Ctrl+Shift
      const auto pc_key = key_of_number(numbers[0]);
      if (!pc_key) return unknown_key();
      Modifiers modifiers = given;
      if (final_byte == '^' || final_byte == '@') modifiers.ctrl = true;
      if (final_byte == '$' || final_byte == '@') modifiers.shift = true;
      return key(pc_key_text(*pc_key, modifiers));
    }
    case 'u': return character_with_modifiers(numbers[0], given);
    case 'Z': return key(pc_key_text(PcKey::tab, {true, false, false}));
    // rxvt's Shift with the cursor keys.
    case 'a': return key(pc_key_text(PcKey::up, {true, false, false}));
    case 'b': return key(pc_key_text(PcKey::down, {true, false, false}));
    case 'c': return key(pc_key_text(PcKey::right, {true, false, false}));
    case 'd': return key(pc_key_text(PcKey::left, {true, false, false}));
    // Focus in and out are no keys (the clock never asks for them, but a terminal may send them).
    case 'I':
    case 'O':
      if (parameters.empty()) return {};
      return unknown_key();
    default: return unknown_key();
  }
}

KeyDecision decode_ss3(std::string_view parameters, char final_byte) {
  const Modifiers given = modifiers_from_parameter(numbers_of(parameters)[0]);
  if (const auto pc_key = key_of_final(final_byte)) return key(pc_key_text(*pc_key, given));
  // The numeric keypad in application mode. With Num Lock on, xterm, st and rxvt-unicode send
  // the digits as digits in that mode too; these codes come from the keys with Num Lock off
  // (st and rxvt-unicode send ESC O t for the keypad's Left), so the digits' codes are the
  // editing and moving keys they are then, and the rest type their characters
  // (docs/decisions.md).
  // clang-format off
  static constexpr std::array<std::pair<char, PcKey>, 11> keypad_keys = {{
      {'p', PcKey::insert}, {'q', PcKey::end}, {'r', PcKey::down}, {'s', PcKey::page_down},
      {'t', PcKey::left}, {'u', PcKey::keypad_centre}, {'v', PcKey::right}, {'w', PcKey::home},
      {'x', PcKey::up}, {'y', PcKey::page_up}, {'n', PcKey::del},
  }};
  // clang-format on
  for (const auto& [keypad_final, pc_key] : keypad_keys) {
    if (keypad_final == final_byte) return key(pc_key_text(pc_key, given));
  }
  static constexpr std::string_view keypad_finals = "jklmoX";
  static constexpr std::string_view keypad_characters = "*+,-/=";
  if (const auto at = keypad_finals.find(final_byte); at != std::string_view::npos) {
    return decode_character(static_cast<char32_t>(keypad_characters[at]));
  }
  switch (final_byte) {
    case 'M': return key(pc_key_text(PcKey::enter, given));
    case 'I': return key(pc_key_text(PcKey::tab, given));
    // rxvt's Ctrl with the cursor keys.
    case 'a': return key(pc_key_text(PcKey::up, {false, false, true}));
    case 'b': return key(pc_key_text(PcKey::down, {false, false, true}));
    case 'c': return key(pc_key_text(PcKey::right, {false, false, true}));
    case 'd': return key(pc_key_text(PcKey::left, {false, false, true}));
    default: return unknown_key();
  }
}

}  // namespace rodev
