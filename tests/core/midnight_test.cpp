// Midnight passed in every way the clock can pass it: at the face with the chimes off (the
// rollover then reads the clock in the last half second of the day, as 24:00:00), with the
// menu or the shell open, and with the wall clock stepped across it. Whatever way the day
// began, the face shows it: the date box, the weekday and the day of the year of one real
// date, the clock's, and a quotation drawn for the new day.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "face_reading.h"
#include "platform/time_units.h"
#include "support/program_fixture.h"

namespace rodev {
namespace {

using namespace rodev::testing;
using namespace std::chrono;

// What one face render showed.
struct ShownDay {
  std::string date_box;  // "Jul 1 2026"
  std::string weekday;   // "Wednesday"
  int day_of_year = 0;
  std::string quotation;   // row 20 of the quotation box, trimmed
  std::string clock_date;  // the clock's own date text at the render
};

const std::array<const char*, 12> month_names = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const std::array<const char*, 7> weekday_names = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                  "Thursday", "Friday", "Saturday"};

// The date box, weekday and day of year a correct face shows for `date`.
ShownDay expected_day(const year_month_day& date) {
  const sys_days days{date};
  const auto january_first = sys_days{date.year() / January / 1};
  return {std::string(month_names[static_cast<unsigned>(date.month()) - 1]) + " " +
              std::to_string(static_cast<unsigned>(date.day())) + " " +
              std::to_string(static_cast<int>(date.year())),
          weekday_names[weekday{days}.c_encoding()],
          static_cast<int>((days - january_first).count()) + 1, "", ""};
}

// Whether the three calendar readings of `shown` belong to one real date.
bool is_one_real_date(const ShownDay& shown, const year_month_day& first, int days) {
  for (int d = 0; d < days; ++d) {
    const ShownDay expected = expected_day(year_month_day{sys_days{first} + std::chrono::days{d}});
    if (shown.date_box == expected.date_box) {
      return shown.weekday == expected.weekday && shown.day_of_year == expected.day_of_year;
    }
  }
  return false;
}

// The program run from a start time, recording every face render once a poll has written
// the date box. The random source draws 0 first (quotation entry 1 at start-up), then 0.5
// (entry 101) for every later renewal.
class MidnightRun {
 public:
  MidnightRun(int year, int month, int day, int hours, int minutes, int seconds, int milliseconds)
      : clock(year, month, day, hours, minutes, seconds, milliseconds) {
    clock.sim.random.scripted = {0.0f, 0.5f, 0.5f, 0.5f, 0.5f};
    clock.world().on_render = [this](const CellGrid& grid, std::int64_t) {
      if (shows_face(grid) && !date_box(grid).empty()) {
        days.push_back({date_box(grid), trimmed_text(grid, 9, 38, 12),
                        number_after(grid, 10, "Day of year:"), trimmed_text(grid, 20, 5, 70),
                        clock.program.platform.clock.read().date_text});
      }
    };
  }

  std::string quotation(int entry) const {
    return std::string(clock.program.tables.quotations[static_cast<std::size_t>(entry)]);
  }

  SimulatedProgram clock;
  std::vector<ShownDay> days;
};

std::string without_leading_blanks(std::string text) {
  return text.erase(0, text.find_first_not_of(' '));
}

// Every face shown belongs to one real date, and the last is the expected new day with the
// quotation drawn for it.
void expect_new_day_shown(const MidnightRun& run, const year_month_day& before) {
  ASSERT_FALSE(run.days.empty());
  for (const ShownDay& shown : run.days) {
    EXPECT_TRUE(is_one_real_date(shown, before, 2))
        << shown.date_box << ", " << shown.weekday << ", day " << shown.day_of_year;
  }
  const ShownDay expected = expected_day(year_month_day{sys_days{before} + days{1}});
  const ShownDay& last = run.days.back();
  EXPECT_EQ(last.date_box, expected.date_box);
  EXPECT_EQ(last.weekday, expected.weekday);
  EXPECT_EQ(last.day_of_year, expected.day_of_year);
  EXPECT_EQ(without_leading_blanks(last.quotation), run.quotation(101));
}

// With the chimes off the rollover returns at once; where its reading of the new minute falls
// in the second decides whether the almanac is renewed from a 24:00:00 reading of the old day.
TEST(Midnight, AtTheFaceWithChimesOffAtEveryPhaseOfTheSecond) {
  struct Case {
    int month, day;
  };
  for (const Case day : {Case{6, 30}, Case{12, 31}}) {
    for (const int milliseconds : {0, 100, 250, 400, 480, 500, 520, 650, 800, 950}) {
      SCOPED_TRACE(std::to_string(day.month) + "/" + std::to_string(day.day) + " +" +
                   std::to_string(milliseconds) + " ms");
      MidnightRun run(2026, day.month, day.day, 23, 59, 50, milliseconds);
      EXPECT_FALSE(run.clock.run_for(25, "NC"));
      expect_new_day_shown(run, year{2026} / day.month / day.day);
    }
  }
}

// The menu opened before midnight and left after it: the first face after it shows the new
// day. The shell the same, and a wall clock stepped forward across midnight.
TEST(Midnight, MenuShellAndClockStepAcrossMidnight) {
  struct Case {
    const char* name;
    int hours, minutes, seconds;  // on June 30
    double run_seconds;
    std::function<void(MidnightRun&)> script;
  };
  const Case cases[] = {
      // The menu at 23:59:40; command 1 typed at 00:00:20, and an empty message.
      {"menu", 23, 59, 30, 55,
       [](MidnightRun& run) {
         run.clock.world().press_key_at(seconds_to_pit(10), "x");
         run.clock.world().type_at(seconds_to_pit(50), "1\r\r");
       }},
      // The shell from 23:59:41, left a minute later.
      {"shell", 23, 59, 30, 20,
       [](MidnightRun& run) {
         run.clock.world().press_key_at(seconds_to_pit(10), "x");
         run.clock.world().type_at(seconds_to_pit(11), "2\r");
         run.clock.sim.shell.while_running = [&run] {
           run.clock.world().step_wall_clock(60 * nanoseconds_per_second);
         };
       }},
      // The wall clock stepped an hour forward at 23:20:05.
      {"clock step", 23, 20, 0, 10,
       [](MidnightRun& run) {
         run.clock.world().on_idle = [stepped = false](SimWorld& world) mutable {
           if (!stepped && world.now_pit() > seconds_to_pit(5)) {
             stepped = true;
             world.step_wall_clock(3600 * nanoseconds_per_second);
           }
         };
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MidnightRun run(2026, 6, 30, c.hours, c.minutes, c.seconds, 0);
    c.script(run);
    EXPECT_FALSE(run.clock.run_for(c.run_seconds, "NC NT"));
    expect_new_day_shown(run, year{2026} / June / 30);
    EXPECT_EQ(run.days.back().clock_date, "07-01-2026");
  }
}

}  // namespace
}  // namespace rodev
