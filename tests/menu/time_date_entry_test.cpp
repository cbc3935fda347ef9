// Command 3: the new time and date set on the simulated clock, and the recovery screen.
#include "menu/time_date_entry.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "menu_session.h"
#include "menu_test_support.h"
#include "platform/time_units.h"

namespace rodev::testing {
namespace {

// The simulated clock starts at 03-10-2024 08:00:00 (see MenuSession).
const std::string start_date = "03-10-2024";
const std::string start_time = "08:00:00";

enum class Outcome { accepted, time_refused, date_refused };

struct EntryCase {
  std::string time_typed;
  std::string date_typed;  // not asked for when the time is refused
  Outcome outcome;
  std::string time_after;  // hh:mm:ss the clock reads afterwards
  std::string date_after;
};

// Command 3 with the time and date typed; a refused entry is followed by the recovery screen
// and quitting from the menu.
std::vector<Exchange> entry_script(const std::string& time_typed, const std::string& date_typed,
                                   Outcome outcome) {
  std::vector<Exchange> script = {at_menu("3\r"), at_time_prompt(time_typed + "\r")};
  if (outcome != Outcome::time_refused) script.push_back(at_date_prompt(date_typed + "\r"));
  if (outcome != Outcome::accepted) {
    script.push_back(at_recovery());
    script.push_back(at_menu("5\r"));
  }
  return script;
}

void PrintTo(const EntryCase& c, std::ostream* out) {
  *out << "time \"" << c.time_typed << "\", date \"" << c.date_typed << "\"";
}

class TimeDateEntryTest : public ::testing::TestWithParam<EntryCase> {};

// Each entry sets the clock as typed, or is refused with the recovery screen and the menu.
TEST_P(TimeDateEntryTest, SetsTheClockOrRecovers) {
  const EntryCase& c = GetParam();
  MenuSession session;
  session.program().almanac.declination_text = "Moon on Equator";
  const bool accepted = c.outcome == Outcome::accepted;
  const auto step = session.run(entry_script(c.time_typed, c.date_typed, c.outcome));
  EXPECT_EQ(step, accepted ? CycleStep::new_almanac : CycleStep::quit);
  const ClockReading now = session.clock_now();
  // A few seconds pass while typing and in the pause; the minute and hour stay.
  EXPECT_EQ(now.time_text.substr(0, 6), c.time_after.substr(0, 6)) << now.time_text;
  EXPECT_EQ(now.date_text, c.date_after);
  EXPECT_EQ(session.program().almanac.declination_text, accepted ? "" : "Moon on Equator");
}

INSTANTIATE_TEST_SUITE_P(
    Entries, TimeDateEntryTest,
    ::testing::Values(
        EntryCase{"", "", Outcome::accepted, start_time, start_date},
        EntryCase{"9", "", Outcome::accepted, "09:00:00", start_date},
        EntryCase{"9:5", "", Outcome::accepted, "09:05:00", start_date},
        EntryCase{"14.30.15", "", Outcome::accepted, "14:30:15", start_date},
        EntryCase{"14:30:15 pm", "", Outcome::accepted, "14:30:15", start_date},
        EntryCase{"  23:59  ", "", Outcome::accepted, "23:59:00", start_date},
        EntryCase{"14:30x", "", Outcome::time_refused, start_time, start_date},
        EntryCase{"25:00:00", "", Outcome::time_refused, start_time, start_date},
        EntryCase{"12:60", "", Outcome::time_refused, start_time, start_date},
        EntryCase{"noon", "", Outcome::time_refused, start_time, start_date},
        EntryCase{"", "12/25/92", Outcome::accepted, start_time, "12-25-1992"},
        EntryCase{"", "12-25-1992", Outcome::accepted, start_time, "12-25-1992"},
        EntryCase{"", "1/2/93", Outcome::accepted, start_time, "01-02-1993"},
        EntryCase{"", "12/25/05", Outcome::accepted, start_time, "12-25-2005"},
        EntryCase{"", "12/25/79", Outcome::accepted, start_time, "12-25-2079"},
        EntryCase{"", "1/1/80", Outcome::accepted, start_time, "01-01-1980"},
        EntryCase{"", "12/31/2099", Outcome::accepted, start_time, "12-31-2099"},
        EntryCase{"", "2/29/2024", Outcome::accepted, start_time, "02-29-2024"},
        EntryCase{"", "12/25/992", Outcome::date_refused, start_time, start_date},
        EntryCase{"", "12/25", Outcome::date_refused, start_time, start_date},
        EntryCase{"", "2/29/2023", Outcome::date_refused, start_time, start_date},
        EntryCase{"", "13/1/2024", Outcome::date_refused, start_time, start_date},
        EntryCase{"", "12/31/1979", Outcome::date_refused, start_time, start_date},
        EntryCase{"", "1/1/2100", Outcome::date_refused, start_time, start_date},
        // a refused date after an accepted time: the time stays set
        EntryCase{"10:00", "13/1/2024", Outcome::date_refused, "10:00:00", start_date},
        EntryCase{"22:15:30", "12/25/2024", Outcome::accepted, "22:15:30", "12-25-2024"}));

// With the machine's date outside the years the clock can be set to (a board without a clock
// battery starts at 1970), a well-formed time waits for the date and both are set together;
// only what was typed wrong, or a date left empty after a time, is refused. Nothing is set
// then: the refused time was never set.
TEST(TimeDateEntryOutOfRange, TimeWaitsForTheDate) {
  struct Case {
    int year;  // today, from midnight
    std::string time_typed, date_typed;
    Outcome outcome;
    std::string time_after, date_after;
  };
  const Case cases[] = {
      {1970, "12:00", "6/15/2026", Outcome::accepted, "12:00:00", "06-15-2026"},
      {1970, "7:30:15", "1/1/80", Outcome::accepted, "07:30:15", "01-01-1980"},
      {2100, "12:00", "12/31/2099", Outcome::accepted, "12:00:00", "12-31-2099"},
      {1970, "", "6/15/2026", Outcome::accepted, "00:00:00", "06-15-2026"},
      {1970, "", "", Outcome::accepted, "00:00:00", "01-01-1970"},
      {1970, "12:00", "", Outcome::date_refused, "00:00:00", "01-01-1970"},
      {1970, "12:00", "13/1/2026", Outcome::date_refused, "00:00:00", "01-01-1970"},
      {1970, "12:00", "1/1/2100", Outcome::date_refused, "00:00:00", "01-01-1970"},
      {2100, "12:00", "", Outcome::date_refused, "00:00:00", "01-01-2100"},
      {1970, "25:00", "", Outcome::time_refused, "00:00:00", "01-01-1970"},
      {1970, "12:00x", "", Outcome::time_refused, "00:00:00", "01-01-1970"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.year) + ": time \"" + c.time_typed + "\", date \"" +
                 c.date_typed + "\"");
    MenuSession session(c.year, 1, 1);
    const bool accepted = c.outcome == Outcome::accepted;
    EXPECT_EQ(session.run(entry_script(c.time_typed, c.date_typed, c.outcome)),
              accepted ? CycleStep::new_almanac : CycleStep::quit);
    const ClockReading now = session.clock_now();
    EXPECT_EQ(now.time_text.substr(0, 6), c.time_after.substr(0, 6)) << now.time_text;
    EXPECT_EQ(now.date_text, c.date_after);
  }
}

// The recovery screen stands alone, and the pause lasts the 3 seconds of the tick grid.
TEST(TimeDateRecovery, ScreenAndThreeSecondPause) {
  MenuSession session;
  std::vector<std::string> recovery_screen;
  session.simulated.world().on_render = [&](const CellGrid& grid, std::int64_t) {
    if (grid.row_text(10).find("Improper entry") != std::string::npos)
      recovery_screen = screen_rows_of(grid);
  };
  const auto step =
      session.run({at_menu("3\r"), at_time_prompt("99\r"), at_recovery(), at_menu("5\r")});
  EXPECT_EQ(step, CycleStep::quit);
  EXPECT_EQ(recovery_screen,
            screen_rows_with({{10, 20, "Improper entry of time or date; please re-try."}}));
  // 3 seconds are 55 ticks of 18.2 Hz, counted on the tick grid: 54 to 55 ticks.
  const std::int64_t pause = session.user->seen_at(3) - session.user->seen_at(2);
  EXPECT_GE(pause, 54 * system_clock_tick_pit);
  EXPECT_LE(pause, 55 * system_clock_tick_pit);
}

// A key during the pause ends it at once and is the first key read at the menu's choice line.
TEST(TimeDateRecovery, KeyEndsThePauseAndIsTheFirstChoiceKey) {
  MenuSession session;
  std::vector<Exchange> script = {at_menu("3\r"), at_time_prompt("99\r"), at_recovery("5", 1.0)};
  script.push_back({15, 25, "5", "\r"});  // the menu is back with the 5 already on its line
  EXPECT_EQ(session.run(script), CycleStep::quit);
  const std::int64_t pause = session.user->seen_at(3) - session.user->seen_at(2);
  EXPECT_GE(pause, seconds_to_pit(1.0));
  EXPECT_LT(pause, seconds_to_pit(1.1));
}

// The recovery works the same at every refusal of a run.
TEST(TimeDateRecovery, RepeatsAtEveryRefusal) {
  MenuSession session;
  const auto step =
      session.run({at_menu("3\r"), at_time_prompt("99\r"), at_recovery(), at_menu("3\r"),
                   at_time_prompt("\r"), at_date_prompt("0/0/0\r"), at_recovery(), at_menu("3\r"),
                   at_time_prompt("7\r"), at_date_prompt("\r")});
  EXPECT_EQ(step, CycleStep::new_almanac);
  EXPECT_EQ(session.clock_now().time_text.substr(0, 5), "07:00");
}

// A comma in the time is not a refusal: the prompt asks again.
TEST(TimeDateEntry, CommaAsksAgainWithoutRefusing) {
  MenuSession session;
  std::vector<Exchange> script = {at_menu("3\r"), at_time_prompt("12,30\r")};
  script.push_back({13, 1, "Enter new time (hh:mm:ss): ? ", "12:30\r"});
  script.push_back(at_date_prompt("\r"));
  EXPECT_EQ(session.run(script), CycleStep::new_almanac);
  EXPECT_EQ(session.simulated.text_at(12, 1, 15), "Redo from start");
  EXPECT_EQ(session.clock_now().time_text.substr(0, 5), "12:30");
}

}  // namespace
}  // namespace rodev::testing
