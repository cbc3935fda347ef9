// The clock face painted on the simulated terminal: every cell's character and colours
// against the layout of the face, for almanacs computed from dates and built by hand.
#include "screen/clock_face.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "almanac/almanac.h"
#include "almanac/almanac_tables.h"
#include "platform/sim/sim_platform.h"
#include "screen/console.h"
#include "state/colour_scheme.h"

namespace rodev {
namespace {

// The panel's lines as written, each from its row and column: label, value and, after a
// number, its trailing blank.
struct PanelText {
  std::string weekday, day_of_year, phase, age, place, declination;
};

// What the face must look like: characters and colours of every cell, painted in the order
// of the face's regions.
class ExpectedFace {
 public:
  ExpectedFace(const ColourScheme& colours, const PanelText& text) {
    fill(1, 25, 1, 80, ' ', colours.text_colour, colours.screen_colour);
    fill(2, 4, 32, 52, ' ', 0, 0);
    fill(1, 3, 30, 50, ' ', colours.text_colour, colours.panel_colour);
    write(2, 30, " Quorval Rodev Ezavu ", colours);
    fill(7, 17, 22, 61, ' ', 0, 0);
    fill(6, 16, 20, 59, ' ', colours.frame_colour, colours.frame_colour);
    fill(7, 15, 22, 57, ' ', colours.panel_colour, colours.panel_colour);
    write(7, 36, "ALMANAC", colours);
    write(9, 25, text.weekday, colours);
    write(10, 25, text.day_of_year, colours);
    write(12, 25, text.phase, colours);
    write(13, 25, text.age, colours);
    write(14, 25, text.place, colours);
    write(15, 32, text.declination, colours);
  }
  const CellGrid& grid() const { return grid_; }

 private:
  void fill(int top, int bottom, int left, int right, char code, int fg, int bg) {
    for (int row = top; row <= bottom; ++row) {
      for (int column = left; column <= right; ++column) {
        grid_.at(row, column) = Cell{static_cast<std::uint8_t>(code), static_cast<std::uint8_t>(fg),
                                     static_cast<std::uint8_t>(bg)};
      }
    }
  }
  void write(int row, int column, const std::string& text, const ColourScheme& colours) {
    for (const char c : text) {
      fill(row, row, column, column, c, colours.text_colour, colours.panel_colour);
      ++column;
    }
  }
  CellGrid grid_;
};

// The first cell that differs, described for a failure message; empty when none does.
std::string first_difference(const CellGrid& painted, const CellGrid& expected) {
  for (int row = 1; row <= CellGrid::rows; ++row) {
    for (int column = 1; column <= CellGrid::columns; ++column) {
      const Cell& got = painted.at(row, column);
      const Cell& want = expected.at(row, column);
      if (!(got == want)) {
        return "row " + std::to_string(row) + " column " + std::to_string(column) + ": '" +
               static_cast<char>(got.code) + "' " + std::to_string(got.foreground) + " on " +
               std::to_string(got.background) + ", expected '" + static_cast<char>(want.code) +
               "' " + std::to_string(want.foreground) + " on " + std::to_string(want.background) +
               "\n painted row: " + painted.row_text(row);
      }
    }
  }
  return {};
}

class ClockFace : public ::testing::Test {
 protected:
  // Paints the face in `colours` (after some other screen, to show it clears) and checks
  // every cell, the border and the colours left in force.
  void expect_face(const Almanac& almanac, const ColourScheme& colours, const PanelText& text) {
    console.set_colours(30, 13);
    console.move_cursor(20, 5);
    console.write_text("left over from the screen before", true);
    paint_clock_face(console, colours, almanac, tables);
    const ExpectedFace expected(colours, text);
    EXPECT_EQ(first_difference(console.cells(), expected.grid()), "");
    EXPECT_EQ(console.cells().border, colours.screen_colour);
    EXPECT_EQ(console.foreground(), colours.text_colour);
    EXPECT_EQ(console.background(), colours.panel_colour);
  }

  SimWorld world{0};
  SimTerminal terminal{world};
  Console console{terminal};
  const AlmanacTables& tables = load_almanac_tables();
};

struct DatedFace {
  const char* date;
  const char* time;
  PanelText text;
};

// Faces of computed almanacs, in both colour schemes.
TEST_F(ClockFace, PaintsTheAlmanacOfADateInBothSchemes) {
  const DatedFace faces[] = {
      {"01-10-1992",
       "00:00:00",
       {"Day of Week: Friday", "Day of year:  10 ", "Moon Phase: Waxing Crescent",
        "Moon's Age:  5.8 days", "Moon's Place: AQUARIUS", "Moon On Equator"}},
      {"01-04-1992",
       "23:00:00",
       {"Day of Week: Saturday", "Day of year:  4 ", "Moon Phase: New", "Moon's Age:  0 days",
        "Moon's Place: SCORPIO", "Moon Runs Low"}},
      {"12-31-1992",
       "00:00:00",
       {"Day of Week: Thursday", "Day of year:  366 ", "Moon Phase: First Quarter",
        "Moon's Age:  6.5 days", "Moon's Place: PISCES", ""}},
      {"01-01-1992",
       "12:00:00",
       {"Day of Week: Wednesday", "Day of year:  1 ", "Moon Phase: Waning Crescent",
        "Moon's Age:  26.8 days", "Moon's Place: LIBRA", ""}},
  };
  for (const DatedFace& face : faces) {
    Almanac almanac;
    compute_almanac(almanac, tables, face.date, face.time);
    SCOPED_TRACE(face.date);
    expect_face(almanac, colour_scheme_1, face.text);
    expect_face(almanac, colour_scheme_2, face.text);
  }
}

struct BuiltFace {
  float weekday_count, day_of_year, phase_index, moon_age, sign_index;
  const char* declination;
  PanelText text;
};

// Any weekday count selects a weekday; the age shows rounded to tenths in the number format;
// the longest names and every declination text fit the panel.
TEST_F(ClockFace, ShowsValuesAtTheEdgesOfTheirRanges) {
  const BuiltFace faces[] = {
      {-1,
       45,
       1,
       12.96f,
       2,
       "Moon Runs Low",
       {"Day of Week: Friday", "Day of year:  45 ", "Moon Phase: Waxing Crescent",
        "Moon's Age:  13 days", "Moon's Place: SAGITTARIUS", "Moon Runs Low"}},
      {7,
       1,
       0,
       0.04f,
       11,
       "Moon Rides High",
       {"Day of Week: Saturday", "Day of year:  1 ", "Moon Phase: New", "Moon's Age:  0 days",
        "Moon's Place: VIRGO", "Moon Rides High"}},
      {-8,
       366,
       4,
       0.4f,
       0,
       "Moon On Equator",
       {"Day of Week: Friday", "Day of year:  366 ", "Moon Phase: Full", "Moon's Age:  .4 days",
        "Moon's Place: LIBRA", "Moon On Equator"}},
      {723180,
       200,
       7,
       14.25f,
       6,
       "",
       {"Day of Week: Tuesday", "Day of year:  200 ", "Moon Phase: Waning Crescent",
        "Moon's Age:  14.3 days", "Moon's Place: ARIES", ""}},
      {-7,
       60,
       3,
       5,
       9,
       "",
       {"Day of Week: Saturday", "Day of year:  60 ", "Moon Phase: Waxing Gibbous",
        "Moon's Age:  5 days", "Moon's Place: CANCER", ""}},
      {13,
       2,
       6,
       29.5f,
       5,
       "",
       {"Day of Week: Friday", "Day of year:  2 ", "Moon Phase: Last Quarter",
        "Moon's Age:  29.5 days", "Moon's Place: PISCES", ""}},
  };
  for (const BuiltFace& face : faces) {
    Almanac almanac;
    almanac.weekday_count = face.weekday_count;
    almanac.day_of_year = face.day_of_year;
    almanac.phase_index = face.phase_index;
    almanac.moon_age = face.moon_age;
    almanac.sign_index = face.sign_index;
    almanac.declination_text = face.declination;
    SCOPED_TRACE(face.text.weekday + " / " + face.text.age);
    expect_face(almanac, colour_scheme_2, face.text);
  }
}

// The longest texts end where the panel leaves room for them.
TEST_F(ClockFace, LongestTextsEndInsideTheInnerPanel) {
  Almanac almanac;
  almanac.phase_index = 1;
  almanac.sign_index = 2;
  almanac.declination_text = "Moon On Equator";
  paint_clock_face(console, colour_scheme_1, almanac, tables);
  const auto last_written = [&](int row) {
    return static_cast<int>(console.cells().row_text(row).substr(0, 57).find_last_not_of(' ')) + 1;
  };
  EXPECT_EQ(last_written(12), 51);
  EXPECT_EQ(last_written(14), 49);
  EXPECT_EQ(last_written(15), 46);
  almanac.declination_text = "Moon Runs Low";
  paint_clock_face(console, colour_scheme_1, almanac, tables);
  EXPECT_EQ(last_written(15), 44);
}

// The weekday entry of any count is its remainder by 7, counted up from below zero too.
TEST(WeekdayEntry, AnyCountSelectsAnEntryFrom0To6) {
  struct Case {
    float count;
    int entry;
  };
  for (const Case c : {Case{0, 0}, Case{6, 6}, Case{7, 0}, Case{-1, 6}, Case{-7, 0}, Case{-8, 6},
                       Case{723180, 3}, Case{767009, 5}}) {
    EXPECT_EQ(weekday_entry(c.count), c.entry) << c.count;
  }
}

}  // namespace
}  // namespace rodev
