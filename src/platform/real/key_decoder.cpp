// Key texts for typed characters and for named keys.
#include "platform/real/key_decoder.h"

#include <array>
#include <utility>

#include "platform/key_codes.h"
#include "platform/real/cp437.h"

namespace rodev {
namespace {

KeyDecision key(std::string text) {
  return {KeyDecision::Kind::key, std::move(text)};
}

// Keys without a character: the library's names against the PC scan codes.
constexpr std::array<std::pair<std::string_view, keys::ScanCode>, 34> named_keys = {{
    {"KEY_UP", keys::up},        {"KEY_DOWN", keys::down},      {"KEY_LEFT", keys::left},
    {"KEY_RIGHT", keys::right},  {"KEY_HOME", keys::home},      {"KEY_END", keys::end},
    {"KEY_FIND", keys::home},    {"KEY_SELECT", keys::end},     {"KEY_IC", keys::insert},
    {"KEY_DC", keys::del},       {"KEY_PPAGE", keys::page_up},  {"KEY_NPAGE", keys::page_down},
    {"KEY_F(1)", keys::f1},      {"KEY_F(2)", keys::f2},        {"KEY_F(3)", keys::f3},
    {"KEY_F(4)", keys::f4},      {"KEY_F(5)", keys::f5},        {"KEY_F(6)", keys::f6},
    {"KEY_F(7)", keys::f7},      {"KEY_F(8)", keys::f8},        {"KEY_F(9)", keys::f9},
    {"KEY_F(10)", keys::f10},    {"KEY_F(11)", keys::f11},      {"KEY_F(12)", keys::f12},
    {"kLFT5", keys::ctrl_left},  {"kRIT5", keys::ctrl_right},   {"kEND5", keys::ctrl_end},
    {"kHOM5", keys::ctrl_home},  {"kPRV5", keys::ctrl_page_up}, {"kNXT5", keys::ctrl_page_down},
    {"KEY_A1", keys::home},      {"KEY_C1", keys::end},         {"KEY_A3", keys::page_up},
    {"KEY_C3", keys::page_down},
}};

}  // namespace

KeyDecision decode_character(char32_t point) {
  if (point == '\r' || point == '\n') return key(keys::character(keys::enter));
  if (point == 127 || point == 8) return key(keys::character(keys::backspace));
  // Code 0 (Ctrl+Space) would read as the first half of a scan-code key text.
  if (point == 0) return {};
  if (point < 127) return key(keys::character(static_cast<char>(point)));
  // Only the upper half: the pictographs of codes below 32 would turn into control keys.
  const auto code = cp437_from_unicode(point);
  if (!code || *code < 128) return {KeyDecision::Kind::refused, {}};
  return key(std::string(1, static_cast<char>(*code)));
}

KeyDecision decode_key_name(std::string_view name) {
  if (name == "KEY_ENTER") return key(keys::character(keys::enter));
  if (name == "KEY_BACKSPACE") return key(keys::character(keys::backspace));
  for (const auto& [known, scan] : named_keys) {
    if (known == name) return key(keys::scan(scan));
  }
  return {};
}

KeyDecision decode_alt_character(char32_t point) {
  // Scan codes of Alt+A to Alt+Z, in letter order.
  static constexpr unsigned char letters[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                                49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
  if (point >= 'a' && point <= 'z') return key(keys::scan(keys::ScanCode{letters[point - 'a']}));
  if (point >= 'A' && point <= 'Z') return key(keys::scan(keys::ScanCode{letters[point - 'A']}));
  return decode_character(point);
}

}  // namespace rodev
