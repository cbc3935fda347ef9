// The keys of real terminal descriptions as the library recognises them: each key code it
// binds is decided by its name and its bytes, for the standard capabilities and for the
// description's own (kEND5, kb1, kpDIV) alike.
#include "platform/terminal/description_keys.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>

#include "platform/key_codes.h"
#include "platform/terminal/terminfo.h"

namespace rodev {

// A decision as a test message shows it: the character, or the scan code.
void PrintTo(const KeyDecision& decision, std::ostream* out) {
  if (decision.text.size() == 2 && decision.text[0] == '\0') {
    *out << "scan " << static_cast<int>(static_cast<unsigned char>(decision.text[1]));
  } else {
    *out << "'" << decision.text << "'";
  }
}

namespace {

// The library's screen for one description, writing to and reading from /dev/null, with the
// keypad on as the clock has it.
class DescriptionScreen {
 public:
  explicit DescriptionScreen(const char* term)
      : out_(std::fopen("/dev/null", "w")), in_(std::fopen("/dev/null", "r")) {
    screen_ = newterm(term, out_, in_);
    if (screen_ == nullptr) return;
    set_term(screen_);
    keypad(stdscr, TRUE);
  }
  ~DescriptionScreen() {
    if (screen_ != nullptr) {
      endwin();
      delscreen(screen_);
    }
    std::fclose(out_);
    std::fclose(in_);
  }
  DescriptionScreen(const DescriptionScreen&) = delete;
  DescriptionScreen& operator=(const DescriptionScreen&) = delete;

  bool opened() const { return screen_ != nullptr; }

 private:
  std::FILE* out_;
  std::FILE* in_;
  SCREEN* screen_ = nullptr;
};

KeyDecision scan_key(unsigned char code) {
  return key(keys::scan(keys::ScanCode{code}));
}

TEST(DescriptionKeys, EachBoundKeyIsTheKeyItIsInXterm) {
  struct Case {
    const char* term;
    const char* sent;
    KeyDecision expected;
  };
  const Case cases[] = {
      {"st-256color", "\x1b[1;5F", scan_key(keys::ctrl_end)},           // ked
      {"st-256color", "\x1b[3;5~", scan_key(147)},                      // kclr: Ctrl+Delete
      {"st-256color", "\x1b[2;5~", scan_key(146)},                      // kil1: Ctrl+Insert
      {"st-256color", "\x1bOu", scan_key(76)},                          // kb2
      {"rxvt-unicode-256color", "\x1b[8^", scan_key(keys::ctrl_end)},   // kel
      {"rxvt-unicode-256color", "\x1b[1^", scan_key(keys::ctrl_home)},  // kFND5
      {"rxvt-unicode-256color", "\x1bOw", scan_key(keys::home)},        // ka1
      {"xterm", "\x1b[1;5F", scan_key(keys::ctrl_end)},                 // kEND5
      {"xterm", "\x1bOt", scan_key(keys::left)},                        // kb1
      {"xterm-256color", "\x1bOn", scan_key(keys::del)},                // kpDOT
      {"xterm-256color", "\x1bOx", scan_key(keys::up)},                 // ka2
      {"putty-256color", "\x1bOp", scan_key(keys::insert)},             // kc1, the keypad's 0
      {"putty-256color", "\x1bOQ", key("/")},                           // kpDIV, not F2
      {"linux", "\x1b[G", scan_key(76)},                                // kb2
      {"linux", "\x1b[[A", scan_key(keys::f1)},                         // kf1
  };
  for (const Case& c : cases) {
    const DescriptionScreen screen(c.term);
    ASSERT_TRUE(screen.opened()) << "no description " << c.term;
    const int code = key_defined(c.sent);
    ASSERT_GT(code, 0) << c.term << " binds nothing to the sequence";
    const DescriptionKeys keys = DescriptionKeys::of_current_screen();
    EXPECT_EQ(keys.at(code), c.expected) << c.term << ", " << keyname(code);
  }
}

}  // namespace
}  // namespace rodev
