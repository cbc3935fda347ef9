// Midnight passed in every way the clock can pass it: at the face with the chimes off and on
// (the rollover then reads the clock either in the last half second of the day, as 24:00:00,
// or just after it), with the menu or the shell open, and with the wall clock stepped across
// it. Whatever way the day began, the face shows it: the date box, the weekday, the day of the
// year and the moon of one real date, the one the time box shows, and a quotation drawn for
// the new day.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "almanac/almanac.h"
#include "face_reading.h"
#include "platform/time_units.h"
#include "screen/clock_face.h"
#include "screen/console.h"
#include "support/date_text.h"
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
  std::string time_box;    // "12:00:00 am"
  std::string moon_age;    // "0.5", as the panel shows it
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
          static_cast<int>((days - january_first).count()) + 1,
          "",
          "",
          "",
          ""};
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

std::string without_leading_blanks(std::string text) {
  return text.erase(0, text.find_first_not_of(' '));
}

// The number of the "Moon's Age:" line as it is written ("12.8").
std::string moon_age_shown(const CellGrid& grid) {
  const std::string line = without_leading_blanks(trimmed_text(grid, 13, 37, 10));
  return line.substr(0, line.find(" days"));
}

// The moon age line a face computed afresh for `date` at `hour` shows.
std::string expected_moon_age(const year_month_day& date, int hour) {
  const std::string date_text = date_text_of(date);
  char time_text[16];
  std::snprintf(time_text, sizeof time_text, "%02d:00:00", hour);
  Almanac almanac;
  compute_almanac(almanac, load_almanac_tables(), date_text, time_text);
  const std::string number =
      without_leading_blanks(format_number(shown_moon_age(almanac.moon_age)));
  return number.substr(0, number.find(' '));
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
                        clock.program.platform.clock.read().date_text, time_box(grid),
                        moon_age_shown(grid)});
      }
    };
  }

  std::string quotation(int entry) const {
    return std::string(clock.program.tables.quotations[static_cast<std::size_t>(entry)]);
  }

  SimulatedProgram clock;
  std::vector<ShownDay> days;
};

// Every face shown belongs to one real date, and the last is the expected new day, with the
// quotation drawn for it where the quotation box shows.
void expect_new_day_shown(const MidnightRun& run, const year_month_day& before,
                          bool quotation_shown = true) {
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
  if (quotation_shown) {
    EXPECT_EQ(without_leading_blanks(last.quotation), run.quotation(101));
  }
}

// Every face shows the day its time box belongs to: the old day up to 11:59:59 pm, the new one
// from 12:00:00 am on, with the weekday, the day of the year and the moon of that day.
void expect_day_of_the_time_box(const MidnightRun& run, const year_month_day& before) {
  const year_month_day after{sys_days{before} + days{1}};
  int new_day_faces = 0;
  for (const ShownDay& shown : run.days) {
    if (shown.time_box.empty()) continue;
    const bool new_day = shown.time_box.starts_with("12:") && shown.time_box.ends_with("am");
    new_day_faces += new_day ? 1 : 0;
    const year_month_day day = new_day ? after : before;
    const ShownDay expected = expected_day(day);
    SCOPED_TRACE(shown.time_box);
    EXPECT_EQ(shown.date_box, expected.date_box);
    EXPECT_EQ(shown.weekday, expected.weekday);
    EXPECT_EQ(shown.day_of_year, expected.day_of_year);
    EXPECT_EQ(shown.moon_age, expected_moon_age(day, new_day ? 0 : 23));
  }
  EXPECT_GT(new_day_faces, 0);
}

// Where the rollover's reading of the new minute falls in the second decides whether it reads
// 24:00:00 of the old day or 00:00:00 of the new one. With the chimes off the rollover returns
// at once; with them on the hour chime and twelve strokes follow, some 30 s with the face as the
// rollover left it.
TEST(Midnight, AtTheFaceAtEveryPhaseOfTheSecond) {
  struct Case {
    int month, day;
  };
  for (const char* command : {"NC", "NT"}) {
    for (const Case day : {Case{6, 30}, Case{12, 31}}) {
      for (const int milliseconds : {0, 100, 250, 400, 480, 500, 520, 650, 800, 950}) {
        SCOPED_TRACE(std::string(command) + " " + std::to_string(day.month) + "/" +
                     std::to_string(day.day) + " +" + std::to_string(milliseconds) + " ms");
        MidnightRun run(2026, day.month, day.day, 23, 59, 50, milliseconds);
        EXPECT_FALSE(run.clock.run_for(60, command));
        const year_month_day before = year{2026} / day.month / day.day;
        expect_day_of_the_time_box(run, before);
        // The strokes append the midnight notice, which takes the quotation's place.
        expect_new_day_shown(run, before, std::string(command) == "NC");
      }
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
