// The pure pieces of the real terminal: colour mapping, the code page 437 table, key decoding
// and the refusals of unusable terminals.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/key_codes.h"
#include "platform/keys/cp437.h"
#include "platform/keys/key_decoder.h"
#include "platform/terminal/colour_support.h"
#include "platform/terminal/terminal_requirements.h"

namespace rodev {
namespace {

// The terminal's colour support follows its colour count; too few pairs count as none.
TEST(ColourSupportTest, FollowsTheTerminalsFigures) {
  struct Case {
    bool has;
    int colours;
    int pairs;
    ColourSupport expected;
  };
  const Case cases[] = {
      {true, 256, 65536, ColourSupport::sixteen}, {true, 16, 256, ColourSupport::sixteen},
      {true, 8, 64, ColourSupport::eight},        {false, 8, 64, ColourSupport::none},
      {true, 0, 0, ColourSupport::none},          {true, -1, -1, ColourSupport::none},
      {true, 8, 1, ColourSupport::none},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(compute_colour_support(c.has, c.colours, c.pairs), c.expected)
        << c.colours << " colours";
  }
}

// NO_COLOR counts when it is set and not empty, whatever its value.
TEST(ColourSupportTest, NoColorSetAndNotEmpty) {
  EXPECT_FALSE(colour_refused(nullptr));
  EXPECT_FALSE(colour_refused(""));
  EXPECT_TRUE(colour_refused("1"));
  EXPECT_TRUE(colour_refused("0"));
  EXPECT_TRUE(colour_refused("no"));
}

// PC colour numbers swap red and blue against the terminal's numbering.
TEST(ColourSupportTest, PcColoursBecomeAnsiColours) {
  const short expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int pc = 0; pc < 16; ++pc)
    EXPECT_EQ(ansi_from_pc_colour(pc), expected[pc]) << "PC colour " << pc;
}

// How a cell's numbers show with each kind of terminal.
TEST(ColourSupportTest, CellLooks) {
  struct Case {
    ColourSupport support;
    int fg;
    int bg;
    CellLook expected;
  };
  using S = ColourSupport;
  const Case cases[] = {
      // Yellow on blue: bright brown on blue.
      {S::sixteen, 14, 1, {11, 4, false, false, false, true}},
      {S::eight, 14, 1, {3, 4, true, false, false, true}},
      // Blinking yellow; background 12 shows red, not light red.
      {S::sixteen, 30, 12, {11, 1, false, true, false, true}},
      {S::eight, 30, 12, {3, 1, true, true, false, true}},
      // Dark colours need no bold with eight colours.
      {S::eight, 4, 0, {1, 0, false, false, false, true}},
      {S::sixteen, 7, 8, {7, 0, false, false, false, true}},
      // No colours: a coloured background turns to reverse video, bright text to bold.
      {S::none, 14, 1, {7, 0, true, false, true, false}},
      {S::none, 7, 0, {7, 0, false, false, false, false}},
      {S::none, 23, 8, {7, 0, false, true, false, false}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cell_look(c.support, c.fg, c.bg), c.expected) << c.fg << " on " << c.bg;
  }
}

// Without colours the screen's own colour is normal video and every other coloured
// background reverse, so a box on the screen stands out; black (a shadow) stays normal, and
// a background counts by the colour it shows (9 shows as 1).
TEST(ColourSupportTest, MonochromeSetsTheBoxesOffTheScreen) {
  struct Case {
    int fg;
    int bg;
    int screen;
    bool reverse;
    bool bold;
  };
  const Case cases[] = {
      {15, 1, 1, false, true},   // text on the screen colour
      {15, 9, 1, false, true},   // the same colour through its light number
      {7, 4, 1, true, false},    // a panel on a blue screen
      {14, 12, 4, false, true},  // red on a red screen
      {14, 2, 4, true, true},    // a green box on a red screen
      {0, 0, 1, false, false},   // a shadow
      {15, 1, 0, true, true},    // a black screen: every colour is a box
  };
  for (const Case& c : cases) {
    const CellLook look = cell_look(ColourSupport::none, c.fg, c.bg, c.screen);
    EXPECT_EQ(look.reverse, c.reverse) << c.fg << " on " << c.bg << ", screen " << c.screen;
    EXPECT_EQ(look.bold, c.bold) << c.fg << " on " << c.bg << ", screen " << c.screen;
    EXPECT_FALSE(look.uses_colour);
  }
  // With colours the screen colour changes nothing.
  EXPECT_EQ(cell_look(ColourSupport::sixteen, 7, 4, 4), cell_look(ColourSupport::sixteen, 7, 4));
}

// The table is one-to-one, ASCII stays ASCII and the well-known glyphs sit at their codes.
TEST(Cp437Test, TableIsOneToOneAndKnownGlyphsSitRight) {
  std::set<char32_t> seen;
  for (int code = 0; code < 256; ++code) {
    const char32_t point = cp437_to_unicode(static_cast<std::uint8_t>(code));
    EXPECT_TRUE(seen.insert(point).second) << "code " << code << " repeats a glyph";
    if (code >= 32 && code < 127) {
      EXPECT_EQ(point, static_cast<char32_t>(code));
    }
    const auto back = cp437_from_unicode(point);
    ASSERT_TRUE(back.has_value()) << "code " << code;
    EXPECT_EQ(*back, code);
  }
  struct Known {
    int code;
    char32_t point;
  };
  const Known known[] = {{1, U'\u263A'},   {27, U'\u2190'},  {127, U'\u2302'}, {128, U'\u00C7'},
                         {179, U'\u2502'}, {201, U'\u2554'}, {219, U'\u2588'}, {225, U'\u00DF'},
                         {248, U'\u00B0'}, {255, U'\u00A0'}};
  for (const Known& k : known)
    EXPECT_EQ(cp437_to_unicode(static_cast<std::uint8_t>(k.code)), k.point) << k.code;
  EXPECT_FALSE(cp437_from_unicode(U'\u20AC').has_value());  // the euro sign is not there
}

// UTF-8 encoding of one code point of each length.
TEST(Cp437Test, Utf8Encoding) {
  EXPECT_EQ(utf8_encode(U'A'), "A");
  EXPECT_EQ(utf8_encode(U'\u00E9'), "\xC3\xA9");
  EXPECT_EQ(utf8_encode(U'\u2190'), "\xE2\x86\x90");
  EXPECT_EQ(utf8_encode(U'\U0001F600'), "\xF0\x9F\x98\x80");
}

const KeyDecision refused = refused_key();
const KeyDecision ignored{KeyDecision::Kind::ignored, {}};

// Typed characters: ASCII as itself, the editing controls as the console's codes, letters that
// code page 437 holds as their codes, everything else refused.
TEST(KeyDecoderTest, Characters) {
  struct Case {
    char32_t typed;
    KeyDecision expected;
  };
  const Case cases[] = {
      {U'a', key("a")},
      {U' ', key(" ")},
      {U'~', key("~")},
      {U'\r', key("\r")},
      {U'\n', key("\r")},
      {127, key("\b")},
      {8, key("\b")},
      {27, key("\x1b")},
      {9, key("\t")},
      {3, key("\x03")},
      {1, key("\x01")},
      {26, key("\x1a")},
      {0, ignored},
      {U'\u00E9', key("\x82")},
      {U'\u00DF', key("\xE1")},
      {U'\u00C7', key("\x80")},
      {U'\u00A0', key("\xFF")},
      {U'\u2502', key("\xB3")},
      {U'\u20AC', refused},
      {U'\u263A', refused},
      {U'\u2302', refused},
      {U'\u00E8', key("\x8A")},
      {U'\U0001F600', refused},
  };
  for (const Case& c : cases)
    EXPECT_EQ(decode_character(c.typed), c.expected) << "U+" << std::hex << +c.typed;
}

// An unusable terminal is refused with a reason; a usable one is taken.
TEST(TerminalRequirementsTest, Refusals) {
  const std::string long_term(10'000, 'x');
  struct Case {
    TerminalFacts facts;
    const char* reason_part;
  };
  const Case cases[] = {
      {{false, true, "xterm", 1, true, true}, "standard input"},
      {{true, false, "xterm", 1, true, true}, "standard output"},
      {{true, true, nullptr, 1, true, true}, "TERM is not set"},
      {{true, true, "", 1, true, true}, "TERM is not set"},
      {{true, true, "dumb", 1, true, true}, "TERM=dumb"},
      {{true, true, "nosuch", 0, false, false}, "unknown terminal type TERM=nosuch"},
      {{true, true, "xterm", -1, false, false}, "no terminal descriptions"},
      {{true, true, "lpr", 1, false, true}, "cannot place the cursor"},
      {{true, true, "xterm", 1, true, true}, nullptr},
      // A TERM that no terminal type could have is named for what is wrong with it, shown escaped.
      {{true, true, "\x1b]0;owned\x07", 1, true, true}, "control or non-ASCII bytes"},
      {{true, true, "\x1b]0;owned\x07", 1, true, true}, "TERM=\\x1b]0;owned\\x07"},
      {{true, true, long_term.c_str(), 0, false, false}, "TERM is 10000 bytes long"},
  };
  for (const Case& c : cases) {
    const auto refusal = terminal_refusal(c.facts);
    if (c.reason_part == nullptr) {
      EXPECT_FALSE(refusal.has_value()) << *refusal;
    } else {
      ASSERT_TRUE(refusal.has_value()) << c.reason_part;
      EXPECT_NE(refusal->find(c.reason_part), std::string::npos) << *refusal;
      EXPECT_EQ(refusal->find('\n'), std::string::npos);
      EXPECT_EQ(refusal->find('\x1b'), std::string::npos);
      EXPECT_LT(refusal->size(), 200u);
    }
  }
  EXPECT_FALSE(terminal_description_needed({true, true, "dumb", 1, true, true}));
  EXPECT_TRUE(terminal_description_needed({true, true, "xterm", 1, false, false}));
}

}  // namespace
}  // namespace rodev
