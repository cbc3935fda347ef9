// Outside text in messages: nothing a terminal would act on gets through, and the length stays
// bounded whatever comes in.
#include "platform/printable_text.h"

#include <gtest/gtest.h>

#include <string>

namespace rodev {
namespace {

TEST(PrintableText, EscapesWhatATerminalWouldActOn) {
  struct Case {
    std::string text;
    std::string shown;
  };
  const Case cases[] = {
      {"xterm-256color", "xterm-256color"},
      {"", ""},
      {"\x1b]0;owned\x07", "\\x1b]0;owned\\x07"},
      {"a\nb\rc\td", "a\\x0ab\\x0dc\\x09d"},
      {std::string("nul\0in", 6), "nul\\x00in"},
      {"caf\xc3\xa9", "caf\\xc3\\xa9"},
      {"\x7f\x9b", "\\x7f\\x9b"},
      {"back\\slash", "back\\x5cslash"},
  };
  for (const Case& c : cases) EXPECT_EQ(printable_text(c.text), c.shown) << c.shown;
}

TEST(PrintableText, CutsLongTextAndMarksTheCut) {
  const std::string long_text(10'000, 'a');
  EXPECT_EQ(printable_text(long_text), std::string(printable_text_limit, 'a') + "...");
  EXPECT_EQ(printable_text("abcdef", 6), "abcdef");
  EXPECT_EQ(printable_text("abcdefg", 6), "abcdef...");
  // The cut counts the bytes taken, so an escaped text stays bounded too.
  EXPECT_EQ(printable_text(std::string(100, '\x1b'), 2), "\\x1b\\x1b...");
}

TEST(PrintableText, PrintableAscii) {
  EXPECT_TRUE(is_printable_ascii("xterm-256color"));
  EXPECT_TRUE(is_printable_ascii(""));
  EXPECT_FALSE(is_printable_ascii("xterm\x1b"));
  EXPECT_FALSE(is_printable_ascii("caf\xc3\xa9"));
  EXPECT_FALSE(is_printable_ascii("a\x7f"));
}

}  // namespace
}  // namespace rodev
