// What a crash writes: the cursor shown, the colours reset, the cursor put on the last line and
// that line ended, with no padding left in it (nothing applies padding in a signal handler).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/terminal/curses_terminal.h"

namespace rodev {
namespace {

// Loads the description `term` as the current terminal for the test's lifetime.
class Description {
 public:
  explicit Description(const char* term) {
    int status = 0;
    loaded_ = setupterm(term, fileno(stderr), &status) == OK;
  }
  ~Description() {
    if (loaded_) del_curterm(cur_term);
  }
  Description(const Description&) = delete;
  Description& operator=(const Description&) = delete;
  bool loaded() const { return loaded_; }

 private:
  bool loaded_ = false;
};

TEST(CrashResetText, EndsALineOnTheLastLine) {
  struct Case {
    const char* term;
    int lines;
    const char* ending;  // what the text must end with
  };
  const Case cases[] = {
      {"xterm-256color", 25, "\x1b[39;49m\x1b[25;1H\r\n"},
      {"xterm-256color", 40, "\x1b[40;1H\r\n"},
      {"vt100", 24, "\x1b[m\x0f\x1b[24;1H\r\n"},  // sgr0 and cup carry padding there
  };
  for (const Case& c : cases) {
    const Description description(c.term);
    ASSERT_TRUE(description.loaded()) << c.term;
    const std::string text = crash_reset_text(c.lines);
    EXPECT_TRUE(text.ends_with(c.ending)) << c.term << ": " << ::testing::PrintToString(text);
    EXPECT_EQ(text.find("$<"), std::string::npos) << c.term;
  }
}

TEST(CrashResetText, PaddingIsTakenOut) {
  EXPECT_EQ(without_padding("\x1b[24;1H$<5>"), "\x1b[24;1H");
  EXPECT_EQ(without_padding("a$<2*/>b$<10>c"), "abc");
  EXPECT_EQ(without_padding("cost $5"), "cost $5");
  EXPECT_EQ(without_padding("unclosed $<3"), "unclosed $<3");
}

}  // namespace
}  // namespace rodev
