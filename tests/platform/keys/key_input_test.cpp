// What the terminal sends, decoded into keys: every key but a lone Escape is one key (Alt
// chords, modified keys, sequences nobody named, the keys a description names), and bytes the
// locale cannot read are one refused key a character without losing what follows.
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <random>
#include <string>
#include <vector>

#include "platform/key_codes.h"
#include "platform/keys/described_keys.h"
#include "platform/keys/escape_sequences.h"
#include "platform/keys/key_decoder.h"
#include "platform/keys/pc_keys.h"

namespace rodev {
namespace {

// Sets the character type of the locale for one test and puts the old one back.
class CharacterLocale {
 public:
  explicit CharacterLocale(const char* name) : saved_(std::setlocale(LC_CTYPE, nullptr)) {
    if (std::setlocale(LC_CTYPE, name) == nullptr) ADD_FAILURE() << "no locale " << name;
  }
  ~CharacterLocale() { std::setlocale(LC_CTYPE, saved_.c_str()); }

 private:
  std::string saved_;
};

std::vector<TerminalInput> bytes(std::string_view sent) {
  std::vector<TerminalInput> input;
  for (const char c : sent) input.push_back({static_cast<unsigned char>(c), {}});
  return input;
}

TerminalInput named(const char* name) {
  return {-1, decode_key_name(name)};
}

KeyDecision scan_key(unsigned char code) {
  return key(keys::scan(keys::ScanCode{code}));
}
const KeyDecision refused = refused_key();
const KeyDecision unknown = unknown_key();

// The text of each decision, for messages.
std::string shown(const std::vector<KeyDecision>& decisions) {
  std::string text;
  for (const KeyDecision& decision : decisions) {
    if (decision == refused) {
      text += "[refused]";
    } else if (decision.text.size() == 2 && decision.text[0] == '\0') {
      text += "[scan " + std::to_string(static_cast<unsigned char>(decision.text[1])) + "]";
    } else {
      text += "[" + decision.text + "]";
    }
  }
  return text;
}

// Each thing a user may press, as a terminal sends it when its description does not name it,
// is one key: the key's own character, or code 0 and the PC's scan code for it.
TEST(KeyInput, EachSequenceIsOneKey) {
  const CharacterLocale utf8("C.UTF-8");
  struct Case {
    const char* what;
    std::string sent;
    KeyDecision expected;
  };
  const Case cases[] = {
      {"a letter", "x", key("x")},
      {"Enter", "\r", key("\r")},
      {"a lone Escape", "\x1b", key("\x1b")},
      {"F1 (SS3)", "\x1bOP", scan_key(keys::f1)},
      {"F1 (CSI)", "\x1b[11~", scan_key(keys::f1)},
      {"Up (CSI)", "\x1b[A", scan_key(keys::up)},
      {"Up (SS3)", "\x1bOA", scan_key(keys::up)},
      {"Ctrl+Up", "\x1b[1;5A", scan_key(141)},
      {"Shift+Up", "\x1b[1;2A", scan_key(keys::up)},
      {"Alt+Up", "\x1b[1;3A", scan_key(152)},
      {"Ctrl+Left", "\x1b[1;5D", scan_key(keys::ctrl_left)},
      {"Ctrl+Shift+Left", "\x1b[1;6D", scan_key(keys::ctrl_left)},
      {"Ctrl+End", "\x1b[1;5F", scan_key(keys::ctrl_end)},
      {"Shift+Tab", "\x1b[Z", scan_key(15)},
      {"Shift+F5", "\x1b[15;2~", scan_key(88)},
      {"Ctrl+F12", "\x1b[24;5~", scan_key(138)},
      {"Alt+F1", "\x1b[1;3P", scan_key(104)},
      {"Ctrl+Delete", "\x1b[3;5~", scan_key(147)},
      {"Alt+x", "\x1bx", scan_key(45)},
      {"Alt+X", "\x1bX", scan_key(45)},
      {"Alt+Enter", "\x1b\r", scan_key(28)},
      {"Alt+1", "\x1b\x31", scan_key(120)},
      {"Alt+0", "\x1b\x30", scan_key(129)},
      {"Alt+Space", "\x1b ", scan_key(57)},
      {"Alt+;", "\x1b;", scan_key(39)},
      {"Alt+!", "\x1b!", scan_key(120)},
      {"Alt+Backspace", "\x1b\x7f", scan_key(14)},
      {"Alt+[ alone", "\x1b[", scan_key(26)},
      {"Alt+O alone", "\x1bO", scan_key(24)},
      {"Alt+Ctrl+A", "\x1b\x01", scan_key(30)},
      {"Alt+e-acute", "\x1b\xc3\xa9", unknown},
      {"Alt+Up (rxvt)", "\x1b\x1b[A", scan_key(keys::up)},
      {"Alt+Enter (CSI u)", "\x1b[13;3u", scan_key(28)},
      {"Ctrl+a (CSI u)", "\x1b[97;5u", key("\x01")},
      {"Alt+x (modifyOtherKeys)", "\x1b[27;3;120~", scan_key(45)},
      // The keypad in application mode, as terminals send it with Num Lock off.
      {"keypad Left", "\x1bOt", scan_key(keys::left)},
      {"keypad Right", "\x1bOv", scan_key(keys::right)},
      {"keypad Up", "\x1bOx", scan_key(keys::up)},
      {"keypad Down", "\x1bOr", scan_key(keys::down)},
      {"keypad Home", "\x1bOw", scan_key(keys::home)},
      {"keypad Page Down", "\x1bOs", scan_key(keys::page_down)},
      {"keypad centre", "\x1bOu", scan_key(76)},
      {"keypad Insert", "\x1bOp", scan_key(keys::insert)},
      {"keypad Delete", "\x1bOn", scan_key(keys::del)},
      {"keypad Ctrl+Left", "\x1bO5t", scan_key(keys::ctrl_left)},
      {"keypad plus", "\x1bOk", key("+")},
      {"keypad slash", "\x1bOo", key("/")},
      {"keypad Enter", "\x1bOM", key("\r")},
      {"o-slash, which code page 437 lacks", "\xc3\xb8", refused},
      {"Alt+o-slash", "\x1b\xc3\xb8", refused},
      {"an unknown CSI 99~", "\x1b[99~", unknown},
      {"an unknown final byte", "\x1b[5y", unknown},
      {"a sequence cut short", "\x1b[1;5", unknown},
  };
  for (const Case& c : cases) {
    CharacterAssembler characters;
    const std::vector<KeyDecision> decided = decode_input(bytes(c.sent), characters);
    EXPECT_EQ(decided, std::vector<KeyDecision>{c.expected}) << c.what << ": " << shown(decided);
  }
}

// The keys the terminal library recognised come by name; modified ones by xterm's names.
TEST(KeyInput, NamedKeys) {
  struct Case {
    const char* name;
    KeyDecision expected;
  };
  const Case cases[] = {
      {"KEY_UP", scan_key(keys::up)},
      {"KEY_DOWN", scan_key(keys::down)},
      {"KEY_LEFT", scan_key(keys::left)},
      {"KEY_RIGHT", scan_key(keys::right)},
      {"KEY_HOME", scan_key(keys::home)},
      {"KEY_END", scan_key(keys::end)},
      {"KEY_IC", scan_key(keys::insert)},
      {"KEY_DC", scan_key(keys::del)},
      {"KEY_PPAGE", scan_key(keys::page_up)},
      {"KEY_NPAGE", scan_key(keys::page_down)},
      {"KEY_F(1)", scan_key(keys::f1)},
      {"KEY_F(10)", scan_key(keys::f10)},
      {"KEY_F(11)", scan_key(keys::f11)},
      {"KEY_F(12)", scan_key(keys::f12)},
      {"KEY_F(13)", scan_key(84)},   // Shift+F1
      {"KEY_F(17)", scan_key(88)},   // Shift+F5
      {"KEY_F(25)", scan_key(94)},   // Ctrl+F1
      {"KEY_F(49)", scan_key(104)},  // Alt+F1
      {"KEY_F(99)", unknown},
      {"KEY_BTAB", scan_key(15)},
      {"kLFT5", scan_key(keys::ctrl_left)},
      {"kRIT5", scan_key(keys::ctrl_right)},
      {"kEND5", scan_key(keys::ctrl_end)},
      {"kHOM5", scan_key(keys::ctrl_home)},
      {"kUP5", scan_key(141)},
      {"kDN5", scan_key(145)},
      {"kLFT6", scan_key(keys::ctrl_left)},
      {"kUP3", scan_key(152)},
      {"kUP", scan_key(keys::up)},
      {"KEY_SR", scan_key(keys::up)},
      {"KEY_SLEFT", scan_key(keys::left)},
      {"KEY_B2", scan_key(76)},
      {"KEY_ENTER", key("\r")},
      {"KEY_BACKSPACE", key("\b")},
      {"KEY_HELP", unknown},
      {"kUP9", unknown},
      {"KEY_RESIZE", {}},
      {"KEY_MOUSE", {}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(decode_key_name(c.name), c.expected) << c.name;
  EXPECT_EQ(decode_key_name("KEY_F(1)").text, std::string("\0;", 2));
}

// The keys of terminal descriptions, with the library's name and the description's bytes as
// they stand in ncurses' entries: a name that tells the PC key wins; a name that only says
// what the key is for is read by its bytes, as the terminal that sends them means them.
TEST(KeyInput, DescribedKeys) {
  const CharacterLocale utf8("C.UTF-8");
  struct Case {
    const char* description;
    const char* name;
    std::string sequence;
    KeyDecision expected;
  };
  const Case cases[] = {
      {"st-256color ked", "KEY_EOS", "\x1b[1;5F", scan_key(keys::ctrl_end)},
      {"st-256color kel", "KEY_EOL", "\x1b[1;2F", scan_key(keys::end)},
      {"st-256color kclr", "KEY_CLEAR", "\x1b[3;5~", scan_key(147)},
      {"st-256color kil1", "KEY_IL", "\x1b[2;5~", scan_key(146)},
      {"st-256color kdl1", "KEY_DL", "\x1b[3;2~", scan_key(keys::del)},
      {"st-256color ka1", "KEY_A1", "\x1b[1~", scan_key(keys::home)},
      {"rxvt-unicode-256color kel", "KEY_EOL", "\x1b[8^", scan_key(keys::ctrl_end)},
      {"rxvt-unicode-256color kFND5", "kFND5", "\x1b[1^", scan_key(keys::ctrl_home)},
      {"rxvt-unicode-256color kc3", "KEY_C3", "\x1bOs", scan_key(keys::page_down)},
      {"xterm kb1", "kb1", "\x1bOt", scan_key(keys::left)},
      {"xterm kpDOT", "kpDOT", "\x1bOn", scan_key(keys::del)},
      {"xterm kpADD", "kpADD", "\x1bOk", key("+")},
      {"xterm kbeg", "KEY_BEG", "\x1bOE", scan_key(76)},
      // vt100 and PuTTY give the corners' names to the keypad's 1, 3, 2, 0 and ".": the code
      // tells the key.
      {"vt100 ka1", "KEY_A1", "\x1bOq", scan_key(keys::end)},
      {"putty-256color kc1", "KEY_C1", "\x1bOp", scan_key(keys::insert)},
      {"putty-256color kc3", "KEY_C3", "\x1bOn", scan_key(keys::del)},
      {"putty-256color kpDIV", "kpDIV", "\x1bOQ", key("/")},
      {"putty-256color kpNUM", "kpNUM", "\x1bOP", {}},
      {"linux kspd", "KEY_SUSPEND", "\x1a", key("\x1a")},
      {"linux kf1", "KEY_F(1)", "\x1b[[A", scan_key(keys::f1)},
      {"vt220 khlp", "KEY_HELP", "\x1b[28~", unknown},
      {"a sequence cut short", "KEY_EOL", "\x1b[1;5", unknown},
      {"two keys", "KEY_EXIT", "ab", unknown},
      {"a character cut short", "KEY_EXIT", "\xc3", unknown},
      {"a character the clock cannot show", "KEY_EXIT", "\xc3\xb8", unknown},
  };
  for (const Case& c : cases) {
    const KeyDecision decided = decode_described_key(c.name, c.sequence);
    EXPECT_EQ(decided, c.expected) << c.description << ": " << shown({decided});
  }
}

// Several keys read at once stay apart, in order; a named key after Escape is Alt with it.
TEST(KeyInput, KeysReadTogetherStayApart) {
  const CharacterLocale utf8("C.UTF-8");
  CharacterAssembler characters;
  std::vector<TerminalInput> input = bytes("a\x1b[1;5Ab\x1b");
  input.push_back(named("KEY_UP"));
  const std::vector<TerminalInput> tail = bytes(
      "\x1b\x1b"
      "c");
  input.insert(input.end(), tail.begin(), tail.end());
  const std::vector<KeyDecision> expected = {key("a"),           scan_key(141), key("b"),
                                             scan_key(keys::up), key("\x1b"),   scan_key(46)};
  EXPECT_EQ(decode_input(input, characters), expected) << shown(decode_input(input, characters));
}

// Pasted text in a locale that cannot hold a character: that character is refused once, and
// everything after it is kept. In UTF-8 it is the character, also split over two reads. A
// character cut short by a byte that cannot continue it is refused, and that byte starts the
// next key: a letter, an Escape, another character.
TEST(KeyInput, UndecodableBytesAreRefusedAndTheRestKept) {
  struct Case {
    const char* what;
    const char* locale;
    std::vector<std::vector<TerminalInput>> reads;
    std::vector<KeyDecision> expected;
  };
  std::vector<TerminalInput> up_inside = bytes("\xc3");
  up_inside.push_back(named("KEY_UP"));
  up_inside.push_back(bytes("\xa9")[0]);
  // clang-format off
  const Case cases[] = {
      {"e-acute in C", "C", {bytes("ab\xc3\xa9" "cd")},
       {key("a"), key("b"), refused, key("c"), key("d")}},
      {"e-acute in UTF-8", "C.UTF-8", {bytes("ab\xc3\xa9" "cd")},
       {key("a"), key("b"), key("\x82"), key("c"), key("d")}},
      {"a lone continuation byte and a bad lead", "C.UTF-8", {bytes("a\xa9\xff" "b")},
       {key("a"), refused, key("b")}},
      {"a character split over two reads", "C.UTF-8", {bytes("x\xc3"), bytes("\xa9y")},
       {key("x"), key("\x82"), key("y")}},
      {"a three-byte lead before a letter", "C.UTF-8", {bytes("ab\xe9" "cd")},
       {key("a"), key("b"), refused, key("c"), key("d")}},
      {"a lead before Up", "C.UTF-8", {bytes("a\xc3\x1b[Ab")},
       {key("a"), refused, scan_key(keys::up), key("b")}},
      {"a lead before another character", "C.UTF-8", {bytes("\xc3\xc3\xa9")},
       {refused, key("\x82")}},
      {"a lead before a letter in the next read", "C.UTF-8", {bytes("a\xc3"), bytes("b")},
       {key("a"), refused, key("b")}},
      {"a lead before Up in the next read", "C.UTF-8", {bytes("a\xc3"), bytes("\x1b[A")},
       {key("a"), refused, scan_key(keys::up)}},
      {"a lead before a key the library named", "C.UTF-8", {up_inside},
       {refused, scan_key(keys::up), refused}},
  };
  // clang-format on
  for (const Case& c : cases) {
    const CharacterLocale locale(c.locale);
    CharacterAssembler characters;
    std::vector<KeyDecision> decided;
    for (const std::vector<TerminalInput>& read : c.reads) {
      const std::vector<KeyDecision> keys = decode_input(read, characters);
      decided.insert(decided.end(), keys.begin(), keys.end());
    }
    EXPECT_EQ(decided, c.expected) << c.what << ": " << shown(decided);
  }
}

// The PC's scan codes for the modified keys; Ctrl before Alt before Shift.
TEST(KeyInput, ModifiedPcKeys) {
  EXPECT_EQ(pc_key_text(PcKey::left, {}), keys::scan(keys::left));
  EXPECT_EQ(pc_key_text(PcKey::left, {true, true, true}), keys::scan(keys::ctrl_left));
  EXPECT_EQ(pc_key_text(PcKey::f10, {true, true, false}), keys::scan(keys::ScanCode{113}));
  EXPECT_EQ(pc_key_text(PcKey::f10, {true, false, false}), keys::scan(keys::ScanCode{93}));
  EXPECT_EQ(pc_key_text(PcKey::tab, {}), "\t");
  EXPECT_EQ(pc_key_text(PcKey::enter, {false, false, true}), "\r");
  struct Case {
    int parameter;
    bool shift, alt, ctrl;
  };
  const Case cases[] = {{0, false, false, false}, {1, false, false, false}, {2, true, false, false},
                        {3, false, true, false},  {5, false, false, true},  {6, true, false, true},
                        {8, true, true, true}};
  for (const Case& c : cases) {
    const Modifiers m = modifiers_from_parameter(c.parameter);
    EXPECT_EQ(m.shift, c.shift) << c.parameter;
    EXPECT_EQ(m.alt, c.alt) << c.parameter;
    EXPECT_EQ(m.ctrl, c.ctrl) << c.parameter;
  }
  // Focus reports are no keys.
  EXPECT_EQ(decode_csi("", 'I'), KeyDecision{});
  EXPECT_EQ(decode_ss3("", 'Z'), unknown);
}

// Whatever arrives, each decision is a key text the console knows (one character, or code 0
// and a scan code), and only an Escape byte can make the Escape key. Inputs are drawn from the
// bytes that start, fill and end sequences, with a fixed seed.
TEST(KeyInput, AnyInputGivesWellFormedKeys) {
  const CharacterLocale utf8("C.UTF-8");
  const std::string alphabet = "\x1b\x1b[[O;;1235~Au\r\x7f \xc3\xa9\x80\xff\x01xZ";
  std::mt19937 random(12345);
  CharacterAssembler characters;
  for (int round = 0; round < 3000; ++round) {
    std::vector<TerminalInput> input;
    const int length = static_cast<int>(random() % 12);
    for (int i = 0; i < length; ++i) {
      if (random() % 9 == 0) {
        input.push_back(named(random() % 2 == 0 ? "KEY_UP" : "kLFT5"));
      } else {
        input.push_back({static_cast<unsigned char>(alphabet[random() % alphabet.size()]), {}});
      }
    }
    const bool has_escape = std::any_of(input.begin(), input.end(),
                                        [](const TerminalInput& item) { return item.byte == 27; });
    for (const KeyDecision& decision : decode_input(input, characters)) {
      if (decision.kind != KeyDecision::Kind::key) continue;
      const bool one_character = decision.text.size() == 1;
      const bool scan_code = decision.text.size() == 2 && decision.text[0] == '\0';
      ASSERT_TRUE(one_character || scan_code) << "round " << round << ": " << shown({decision});
      if (decision.text == "\x1b") {
        EXPECT_TRUE(has_escape) << "round " << round;
      }
    }
  }
}

}  // namespace
}  // namespace rodev
