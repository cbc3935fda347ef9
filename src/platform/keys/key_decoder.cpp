// Key texts for typed characters, for named keys, and for everything read at one time.
#include "platform/keys/key_decoder.h"

#include <array>
#include <optional>
#include <utility>

#include "platform/key_codes.h"
#include "platform/keys/cp437.h"
#include "platform/keys/escape_sequences.h"
#include "platform/keys/pc_keys.h"

namespace rodev {
namespace {

constexpr int escape_byte = 27;

// Keys without a character: the library's names against the PC keys.
// clang-format off
constexpr std::array<std::pair<std::string_view, PcKey>, 18> plain_names = {{
    {"KEY_UP", PcKey::up}, {"KEY_DOWN", PcKey::down}, {"KEY_LEFT", PcKey::left},
    {"KEY_RIGHT", PcKey::right}, {"KEY_HOME", PcKey::home}, {"KEY_END", PcKey::end},
    {"KEY_FIND", PcKey::home}, {"KEY_SELECT", PcKey::end}, {"KEY_IC", PcKey::insert},
    {"KEY_DC", PcKey::del}, {"KEY_PPAGE", PcKey::page_up}, {"KEY_NPAGE", PcKey::page_down},
    {"KEY_A1", PcKey::home}, {"KEY_C1", PcKey::end}, {"KEY_A3", PcKey::page_up},
    {"KEY_C3", PcKey::page_down}, {"KEY_B2", PcKey::keypad_centre},
    {"KEY_BEG", PcKey::keypad_centre},
}};
// The keypad's other keys, as descriptions name them beyond the five of the corners and the
// centre: each is the key it is with Num Lock off, as with Num Lock on the digits come as
// digits (docs/decisions.md).
constexpr std::array<std::pair<std::string_view, PcKey>, 16> keypad_names = {{
    {"ka2", PcKey::up}, {"kb1", PcKey::left}, {"kb3", PcKey::right}, {"kc2", PcKey::down},
    {"kp5", PcKey::keypad_centre}, {"kpZRO", PcKey::insert}, {"kpDOT", PcKey::del},
    {"kp1", PcKey::end}, {"kp2", PcKey::down}, {"kp3", PcKey::page_down}, {"kp4", PcKey::left},
    {"kp6", PcKey::right}, {"kp7", PcKey::home}, {"kp8", PcKey::up}, {"kp9", PcKey::page_up},
    {"kp0", PcKey::insert},
}};
// The keypad's keys that type the same with Num Lock on or off.
constexpr std::array<std::pair<std::string_view, char>, 5> keypad_characters = {{
    {"kpADD", '+'}, {"kpSUB", '-'}, {"kpMUL", '*'}, {"kpDIV", '/'}, {"kpCMA", ','},
}};
// The library's names of keys with Shift.
constexpr std::array<std::pair<std::string_view, PcKey>, 12> shifted_names = {{
    {"KEY_SR", PcKey::up}, {"KEY_SF", PcKey::down}, {"KEY_SLEFT", PcKey::left},
    {"KEY_SRIGHT", PcKey::right}, {"KEY_SHOME", PcKey::home}, {"KEY_SEND", PcKey::end},
    {"KEY_SPREVIOUS", PcKey::page_up}, {"KEY_SNEXT", PcKey::page_down},
    {"KEY_SIC", PcKey::insert}, {"KEY_SDC", PcKey::del}, {"KEY_SFIND", PcKey::home},
    {"KEY_SSELECT", PcKey::end},
}};
// The stems of the names terminfo gives modified keys ("kUP5" is Ctrl+Up; the digit is the
// modifier parameter, none meaning Shift).
constexpr std::array<std::pair<std::string_view, PcKey>, 10> modified_stems = {{
    {"kUP", PcKey::up}, {"kDN", PcKey::down}, {"kLFT", PcKey::left}, {"kRIT", PcKey::right},
    {"kHOM", PcKey::home}, {"kEND", PcKey::end}, {"kPRV", PcKey::page_up},
    {"kNXT", PcKey::page_down}, {"kIC", PcKey::insert}, {"kDC", PcKey::del},
}};
// clang-format on

// The names the library gives things that are no key: nothing to read.
bool names_no_key(std::string_view name) {
  return name.empty() || name == "KEY_RESIZE" || name == "KEY_MOUSE" || name == "KEY_EVENT" ||
         name == "kpNUM";
}

// "KEY_F(n)": F1 to F12, then the same with Shift, Ctrl, Ctrl+Shift, Alt, Alt+Shift.
std::optional<std::string> function_key(std::string_view name) {
  if (!name.starts_with("KEY_F(") || !name.ends_with(")")) return std::nullopt;
  int number = 0;
  for (const char c : name.substr(6, name.size() - 7)) {
    if (c < '0' || c > '9' || number > 100) return std::nullopt;
    number = number * 10 + (c - '0');
  }
  if (number < 1 || number > 72) return std::nullopt;
  static constexpr std::array<Modifiers, 6> groups = {{{false, false, false},
                                                       {true, false, false},
                                                       {false, false, true},
                                                       {true, false, true},
                                                       {false, true, false},
                                                       {true, true, false}}};
  const auto key_in_row = static_cast<PcKey>(static_cast<int>(PcKey::f1) + (number - 1) % 12);
  return pc_key_text(key_in_row, groups[static_cast<std::size_t>((number - 1) / 12)]);
}

// A terminfo name of a modified key ("kLFT5"), by its stem and modifier digit.
std::optional<std::string> modified_key(std::string_view name) {
  for (const auto& [stem, pc_key] : modified_stems) {
    if (!name.starts_with(stem)) continue;
    const std::string_view rest = name.substr(stem.size());
    if (rest.empty()) return pc_key_text(pc_key, {true, false, false});
    if (rest.size() == 1 && rest[0] >= '2' && rest[0] <= '8') {
      return pc_key_text(pc_key, modifiers_from_parameter(rest[0] - '0'));
    }
  }
  return std::nullopt;
}

// Alt with a character: the scan codes of Alt with each key of the PC's US layout.
unsigned char alt_scan_code(char32_t point) {
  // Scan codes of Alt+A to Alt+Z, in letter order.
  static constexpr unsigned char letters[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                                49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
  // The digit row (Alt+1 to Alt+0, Alt+- and Alt+=, shifted or not) and the punctuation keys.
  static constexpr std::string_view digit_row = "1234567890-=";
  static constexpr std::string_view shifted_digit_row = "!@#$%^&*()_+";
  // clang-format off
  static constexpr std::array<std::pair<std::string_view, unsigned char>, 9> punctuation = {{
      {"[{", 26}, {"]}", 27}, {";:", 39}, {"'\"", 40}, {"`~", 41}, {"\\|", 43},
      {",<", 51}, {".>", 52}, {"/?", 53},
  }};
  // clang-format on
  if (point >= 'a' && point <= 'z') return letters[point - 'a'];
  if (point >= 'A' && point <= 'Z') return letters[point - 'A'];
  // Ctrl+Alt with a letter: the letter's.
  if (point >= 1 && point <= 26 && point != keys::tab && point != keys::enter &&
      point != keys::backspace) {
    return letters[point - 1];
  }
  if (point >= 128) return keys::unknown;
  const char c = static_cast<char>(point);
  if (const auto at = digit_row.find(c); at != std::string_view::npos)
    return static_cast<unsigned char>(120 + at);
  if (const auto at = shifted_digit_row.find(c); at != std::string_view::npos) {
    return static_cast<unsigned char>(120 + at);
  }
  for (const auto& [characters, code] : punctuation) {
    if (characters.find(c) != std::string_view::npos) return code;
  }
  if (c == ' ') return 57;
  return keys::unknown;
}

// Decodes the input from `at` on, one key at a time.
class InputReader {
 public:
  InputReader(const std::vector<TerminalInput>& input, CharacterAssembler& characters)
      : input_(input), characters_(characters) {}

  // The next key decision, or nothing more to decide (a character still incomplete, or the end).
  std::optional<KeyDecision> next() {
    while (at_ < input_.size()) {
      const TerminalInput& item = input_[at_];
      // A key between the bytes of a character cuts it short; the key itself is kept.
      if (characters_.started() && (item.byte < 0 || item.byte == escape_byte)) {
        characters_.drop();
        return refused_key();
      }
      if (item.byte < 0) return input_[at_++].named;
      if (item.byte == escape_byte) return after_escape();
      if (auto decision = character_at(at_)) return decision;
    }
    return std::nullopt;
  }

 private:
  bool is_byte(std::size_t index, int byte) const {
    return index < input_.size() && input_[index].byte == byte;
  }
  bool in_range(std::size_t index, int low, int high) const {
    return index < input_.size() && input_[index].byte >= low && input_[index].byte <= high;
  }

  // The character whose bytes start at `index`; moves past the bytes it took. Nothing when
  // the input ends inside it (the rest comes with the next read). A byte that cannot go on
  // with the bytes before it is left for the next key.
  std::optional<KeyDecision> character_at(std::size_t index) {
    at_ = index;
    while (at_ < input_.size() && input_[at_].byte >= 0) {
      char32_t point = 0;
      const auto status = characters_.take(static_cast<unsigned char>(input_[at_].byte), point);
      if (status == CharacterAssembler::Status::cut_short) return refused_key();
      ++at_;
      if (status == CharacterAssembler::Status::complete) return decode_character(point);
      if (status == CharacterAssembler::Status::invalid) return refused_key();
    }
    return std::nullopt;
  }

  // Escape: alone, the start of a control sequence, or Alt with the key behind it.
  KeyDecision after_escape() {
    const std::size_t start = at_;
    at_ = start + 1;
    if (at_ >= input_.size()) return key(keys::character(keys::escape));
    if (input_[at_].byte < 0) return input_[at_++].named;
    if (is_byte(at_, '[') && at_ + 1 < input_.size()) return control_sequence('[');
    if (is_byte(at_, 'O') && at_ + 1 < input_.size() && input_[at_ + 1].byte >= 0)
      return control_sequence('O');
    // Alt with a key that itself sends a sequence (Escape, Escape, "[", "A" is Alt+Up).
    if (is_byte(at_, escape_byte) && (is_byte(at_ + 1, '[') || is_byte(at_ + 1, 'O')))
      return after_escape();
    // Two Escapes at once are two Escape keys.
    if (is_byte(at_, escape_byte)) return key(keys::character(keys::escape));
    return alt_chord();
  }

  // CSI or SS3: parameter bytes, intermediate bytes, then a final byte. A sequence that stops
  // short is one unknown key.
  KeyDecision control_sequence(char introducer) {
    ++at_;
    std::string parameters;
    while (in_range(at_, 0x20, 0x3F)) parameters.push_back(static_cast<char>(input_[at_++].byte));
    if (!in_range(at_, 0x40, 0x7E)) return unknown_key();
    const char final_byte = static_cast<char>(input_[at_++].byte);
    return introducer == '[' ? decode_csi(parameters, final_byte)
                             : decode_ss3(parameters, final_byte);
  }

  // Alt with a character. One beyond ASCII (several bytes) had no key on the PC's keyboard.
  KeyDecision alt_chord() {
    const int byte = input_[at_].byte;
    if (byte >= 128) {
      const std::optional<KeyDecision> typed = character_at(at_);
      if (typed && *typed == refused_key()) return *typed;
      return unknown_key();
    }
    ++at_;
    const Modifiers alt{false, true, false};
    if (byte == '\r' || byte == '\n') return key(pc_key_text(PcKey::enter, alt));
    if (byte == 127 || byte == keys::backspace) return key(pc_key_text(PcKey::backspace, alt));
    if (byte == keys::tab) return key(pc_key_text(PcKey::tab, alt));
    return decode_alt_character(static_cast<char32_t>(byte));
  }

  const std::vector<TerminalInput>& input_;
  CharacterAssembler& characters_;
  std::size_t at_ = 0;
};

}  // namespace

CharacterAssembler::Status CharacterAssembler::take(unsigned char byte, char32_t& point) {
  const char c = static_cast<char>(byte);
  wchar_t wide = 0;
  const std::size_t result = std::mbrtowc(&wide, &c, 1, &state_);
  if (result == static_cast<std::size_t>(-2)) {
    started_ = true;
    return Status::incomplete;
  }
  if (result == static_cast<std::size_t>(-1)) {
    const bool cut_short = started_;
    drop();
    return cut_short ? Status::cut_short : Status::invalid;
  }
  started_ = false;
  point = static_cast<char32_t>(wide);
  return Status::complete;
}

void CharacterAssembler::drop() {
  state_ = {};
  started_ = false;
}

std::vector<KeyDecision> decode_input(const std::vector<TerminalInput>& input,
                                      CharacterAssembler& characters) {
  std::vector<KeyDecision> decisions;
  InputReader reader(input, characters);
  while (const std::optional<KeyDecision> decision = reader.next()) {
    // Bytes the locale cannot read come one refusal to a run: one beep for one character.
    if (*decision == refused_key() && !decisions.empty() && decisions.back() == *decision) continue;
    decisions.push_back(*decision);
  }
  return decisions;
}

KeyDecision key(std::string text) {
  return {KeyDecision::Kind::key, std::move(text)};
}

KeyDecision unknown_key() {
  return key(keys::scan(keys::unknown));
}

KeyDecision refused_key() {
  return key(keys::scan(keys::refused));
}

KeyDecision decode_character(char32_t point) {
  if (point == '\r' || point == '\n') return key(keys::character(keys::enter));
  if (point == 127 || point == 8) return key(keys::character(keys::backspace));
  // Code 0 (Ctrl+Space) would read as the first half of a scan-code key text.
  if (point == 0) return {};
  if (point < 127) return key(keys::character(static_cast<char>(point)));
  // Only the upper half: the pictographs of codes below 32 would turn into control keys.
  const auto code = cp437_from_unicode(point);
  if (!code || *code < 128) return refused_key();
  return key(std::string(1, static_cast<char>(*code)));
}

KeyDecision decode_key_name(std::string_view name) {
  return key_of_name(name).value_or(unknown_key());
}

std::optional<KeyDecision> key_of_name(std::string_view name) {
  if (names_no_key(name)) return KeyDecision{};
  if (name == "KEY_ENTER") return key(keys::character(keys::enter));
  if (name == "KEY_BACKSPACE") return key(keys::character(keys::backspace));
  if (name == "KEY_BTAB") return key(pc_key_text(PcKey::tab, {true, false, false}));
  for (const auto& [known, pc_key] : plain_names) {
    if (known == name) return key(pc_key_text(pc_key, {}));
  }
  for (const auto& [known, pc_key] : shifted_names) {
    if (known == name) return key(pc_key_text(pc_key, {true, false, false}));
  }
  for (const auto& [known, pc_key] : keypad_names) {
    if (known == name) return key(pc_key_text(pc_key, {}));
  }
  for (const auto& [known, c] : keypad_characters) {
    if (known == name) return key(keys::character(c));
  }
  if (auto text = function_key(name)) return key(std::move(*text));
  if (auto text = modified_key(name)) return key(std::move(*text));
  return std::nullopt;
}

KeyDecision decode_alt_character(char32_t point) {
  return key(keys::scan(keys::ScanCode{alt_scan_code(point)}));
}

}  // namespace rodev
