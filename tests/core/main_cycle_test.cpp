#include "core/main_cycle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/start_up.h"
#include "platform/key_codes.h"
#include "platform/time_units.h"
#include "screen/readouts.h"
#include "support/program_fixture.h"

namespace rodev {
namespace {

using testing::SimulatedProgram;

// Virtual time of the first poll: start-up's one-second wait is 18 ticks of the 18.2 Hz grid.
constexpr std::int64_t first_poll_pit = 18 * system_clock_tick_pit;

// The time box shows the 12-hour form of the poll's reading, midnight's last half second too.
TEST(MainCycle, TimeTextInTwelveHourForm) {
  struct Case {
    int hours, minutes, seconds, milliseconds;
    const char* shown;
  };
  // Each start is one first-poll interval before the reading the poll is to see.
  const Case cases[] = {
      {0, 5, 8, 100, "12:05:09 am"},
      {12, 29, 59, 100, "12:30:00 pm"},
      {13, 14, 59, 100, "1:15:00 pm"},
      {23, 59, 58, 711, "12:00:00 am"},  // the reading rounds to 24:00:00
  };
  for (const Case& c : cases) {
    SimulatedProgram clock(2024, 3, 10, c.hours, c.minutes, c.seconds, c.milliseconds);
    EXPECT_FALSE(clock.run_for(1.5));
    const std::string shown = c.shown;
    EXPECT_EQ(clock.text_at(3, 5, static_cast<int>(shown.size()) + 1), shown + " ") << shown;
  }
}

// The date box shows the month's name, the day in the number format and the year.
TEST(MainCycle, DateTextWithOneAndTwoDigitDays) {
  SimulatedProgram one_digit(1992, 12, 5, 10, 0, 0);
  one_digit.run_for(1.5);
  EXPECT_EQ(one_digit.text_at(3, 64, 12), "Dec 5 1992  ");
  SimulatedProgram two_digits(1992, 12, 23, 10, 0, 0);
  two_digits.run_for(1.5);
  EXPECT_EQ(two_digits.text_at(3, 64, 12), "Dec 23 1992 ");
}

// Which colour scheme each repaint used, read from the border it set.
struct SchemeRecorder {
  std::vector<int> borders;
  void operator()(const CellGrid& grid, std::int64_t) {
    if (borders.empty() || borders.back() != grid.border) borders.push_back(grid.border);
  }
};

// The first face is in scheme 1 and every repaint after it switches scheme.
TEST(MainCycle, FirstFaceInSchemeOneThenAlternating) {
  SimulatedProgram clock(2024, 3, 10, 10, 0, 50);
  SchemeRecorder recorder;
  clock.world().on_render = [&](const CellGrid& grid, std::int64_t pit) { recorder(grid, pit); };
  clock.run_for(60 * 3 + 5);
  // Title (border untouched, 0), then scheme 1 (screen 1), 2 (screen 4), 1, 2 at each minute.
  EXPECT_EQ(recorder.borders, (std::vector<int>{0, 1, 4, 1, 4}));
}

// The first face's boxes stand in scheme 1's colours.
TEST(MainCycle, FirstFaceColours) {
  SimulatedProgram clock(2024, 3, 10, 10, 0, 0);
  clock.run_for(1.5);
  const CellGrid& screen = clock.screen();
  EXPECT_EQ(screen.at(3, 5).background, 2);     // time box: readout colour
  EXPECT_EQ(screen.at(3, 5).foreground, 15);    // text colour
  EXPECT_EQ(screen.at(5, 18).background, 0);    // time box shadow
  EXPECT_EQ(screen.at(3, 66).background, 2);    // date box
  EXPECT_EQ(screen.at(20, 40).background, 12);  // message box: panel colour
  EXPECT_EQ(clock.text_at(23, 10, 17), "Any key for MENU.");
  EXPECT_EQ(screen.at(23, 10).background, 1);  // status line on the screen colour
  EXPECT_EQ(clock.text_at(23, 59, 12), "ESC to quit.");
}

// Virtual time of the first render that shows the farewell after a face has been shown.
std::int64_t farewell_time(SimulatedProgram& clock, double end_seconds) {
  std::int64_t farewell = -1;
  bool face_seen = false;
  clock.world().on_render = [&](const CellGrid& grid, std::int64_t pit) {
    const bool title = grid.row_text(8).substr(25, 28) == "Quorval Rodev Ezavu ver. 3.0";
    if (!title) face_seen = true;
    if (title && face_seen && farewell < 0) farewell = pit;
  };
  EXPECT_TRUE(clock.run_for(end_seconds));
  return farewell;
}

// Escape during a poll's wait ends the wait at once and the farewell follows.
TEST(MainCycle, EscapeDuringTheWaitQuitsAtOnce) {
  SimulatedProgram clock(2024, 3, 10, 10, 0, 0);
  const std::int64_t key_pit = first_poll_pit + seconds_to_pit(0.4);
  clock.world().press_key_at(key_pit, keys::character(keys::escape));
  EXPECT_EQ(farewell_time(clock, 10), key_pit);
  // The farewell stays, in plain colours and border 0 afterwards.
  EXPECT_EQ(clock.text_at(10, 28, 24), "A desk clock with a moon");
  EXPECT_EQ(clock.screen().border, 0);
  EXPECT_EQ(clock.console.foreground(), 15);
  EXPECT_EQ(clock.console.background(), 0);
}

// A key pressed while the title waits shortens that wait and is read by the first poll,
// about a second after the first face.
TEST(MainCycle, KeyDuringTitleIsReadByTheFirstPoll) {
  SimulatedProgram clock(2024, 3, 10, 10, 0, 0);
  const std::int64_t key_pit = seconds_to_pit(0.3);
  clock.world().press_key_at(key_pit, keys::character(keys::escape));
  const std::int64_t farewell = farewell_time(clock, 10);
  // The face came at the key; the poll then waited its full second (the key was already there).
  EXPECT_GE(farewell - key_pit, 17 * system_clock_tick_pit);
  EXPECT_LE(farewell - key_pit, 18 * system_clock_tick_pit);
}

// The poll splits the time text into its pieces, reading hour 24 as 0.
TEST(MainCycle, TimePieces) {
  ClockState state;
  read_time_pieces(state, "24:00:00");
  EXPECT_EQ(state.current_hour, 0);
  EXPECT_EQ(state.am_pm_text, "am");
  read_time_pieces(state, "13:07:59");
  EXPECT_EQ(state.current_hour, 13);
  EXPECT_EQ(state.minute_text, "07");
  EXPECT_EQ(state.second_text, "59");
  EXPECT_EQ(state.am_pm_text, "pm");
}

// Frequencies the simulated generator started, in order, silences left out.
std::vector<unsigned> sounded(const SimWorld& world) {
  std::vector<unsigned> notes;
  for (const ToneChange& change : world.tone_changes()) {
    if (change.frequency_hz != 0) notes.push_back(change.frequency_hz);
  }
  return notes;
}

// When the rollover's second reading still falls in second 59, the poll after it reads 59
// again: the minute is not handed over twice, so it beeps once.
TEST(MainCycle, MinuteHandedOverOnce) {
  // The first poll reads 10:12:57.50 ("58"); the rollover's reading falls at 59.48 ("59").
  SimulatedProgram clock(2024, 3, 10, 10, 12, 56, 512);
  clock.run_for(8, "NC");
  const std::vector<unsigned> notes = sounded(clock.world());
  EXPECT_EQ(std::count(notes.begin(), notes.end(), 1010u), 1);
  EXPECT_GE(std::count(notes.begin(), notes.end(), 130u), 5);
}

// A shorter time written over a longer one leaves nothing of the longer one in the box.
TEST(MainCycle, ShorterTimeTextLeavesNoLetterBehind) {
  SimulatedProgram clock(2024, 3, 10, 10, 0, 0);
  ClockState& state = clock.program.state;
  read_time_pieces(state, "12:59:59");
  show_time_text(clock.console, state, clock.program.tables, state.second_text);
  EXPECT_EQ(clock.text_at(3, 5, 12), "12:59:59 pm ");
  read_time_pieces(state, "13:00:00");
  show_time_text(clock.console, state, clock.program.tables, state.second_text);
  EXPECT_EQ(clock.text_at(3, 5, 12), "1:00:00 pm  ");
}

// The quotation and its attribution stand centred on column 40, for odd and even lengths.
TEST(MainCycle, QuotationCentredOnColumnForty) {
  struct Case {
    float draw;  // the random value that picks the pair
    int quote_index;
  };
  const Case cases[] = {{0.0f, 1}, {0.0125f, 3}, {0.9999f, 199}, {0.5f, 101}};
  bool odd_seen = false, even_seen = false;
  for (const Case& c : cases) {
    SimulatedProgram clock(2024, 3, 10, 10, 0, 0);
    clock.sim.random.scripted = {c.draw};
    clock.run_for(1.5);
    ASSERT_EQ(clock.program.state.quote_index, c.quote_index);
    for (int row = 20; row <= 21; ++row) {
      const std::string_view text =
          clock.program.tables.quotations[static_cast<std::size_t>(c.quote_index + row - 20)];
      const int length = static_cast<int>(text.size());
      (length % 2 == 1 ? odd_seen : even_seen) = true;
      // 40 - floor(L/2): an odd length puts its middle character on column 40.
      const int column = 40 - length / 2;
      EXPECT_EQ(clock.text_at(row, column, length), text) << c.quote_index;
      EXPECT_EQ(clock.text_at(row, column - 1, 1), " ") << c.quote_index;
      EXPECT_EQ(clock.screen().at(row, column).background, 12) << c.quote_index;
    }
  }
  EXPECT_TRUE(odd_seen && even_seen);
}

// A screen message stands from column 35 less half its length rounded up, after "MESSAGE: ".
TEST(MainCycle, MessageColumnByLength) {
  struct Case {
    int length;
    int column;
  };
  const Case cases[] = {{1, 34}, {2, 34}, {7, 31}, {40, 15}, {59, 5}, {60, 5}};
  for (const Case& c : cases) {
    SimulatedProgram clock(2024, 3, 10, 10, 0, 0);
    clock.program.state.screen_message = std::string(static_cast<std::size_t>(c.length), 'x');
    clock.run_for(1.5);
    EXPECT_EQ(clock.text_at(20, c.column, 9 + c.length),
              "MESSAGE: " + clock.program.state.screen_message)
        << c.length;
    EXPECT_EQ(clock.text_at(20, c.column - 1, 1), " ") << c.length;
  }
}

}  // namespace
}  // namespace rodev
