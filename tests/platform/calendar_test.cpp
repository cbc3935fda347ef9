// The calendar rules against the standard library's proleptic Gregorian calendar, over four
// centuries and more, century years included.
#include "platform/calendar.h"

#include <gtest/gtest.h>

#include <chrono>

namespace rodev {
namespace {

using namespace std::chrono;

// The chrono month and day convert explicitly to unsigned but not to int, hence their two casts;
// the year converts to int directly.
CalendarDate calendar_date_of(const year_month_day& date) {
  return {static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
          static_cast<int>(static_cast<unsigned>(date.day()))};
}

// Leap years, month lengths, the day of the year and the next day, for every date from 1896
// to 2404.
TEST(CalendarRules, EveryDayOfFiveCenturies) {
  const sys_days final_day = year{2404} / December / 31;
  int wrong = 0;
  // The loop counts in days since the epoch, so the library alone decides where months and years
  // turn. It gives up after ten wrong dates, since one broken rule could otherwise report
  // thousands.
  for (sys_days day = year{1896} / January / 1; day <= final_day && wrong < 10; day += days{1}) {
    const year_month_day date{day};
    const CalendarDate ours = calendar_date_of(date);
    // The difference is 0 on January 1, so one is added: March 1, 2000 is 31 + 29 = 60 days on,
    // day 61.
    const int expected_day_of_year =
        static_cast<int>((day - sys_days{date.year() / January / 1}).count()) + 1;
    const year_month_day_last month_end{date.year() / date.month() / std::chrono::last};
    // On the final day the next date expected is January 1, 2405, so the turn of the year is
    // checked there too.
    const bool ok = is_real_date(ours) && day_of_year(ours) == expected_day_of_year &&
                    next_day(ours) == calendar_date_of(year_month_day{day + days{1}}) &&
                    days_in_month(ours.year, ours.month) ==
                        static_cast<int>(static_cast<unsigned>(month_end.day())) &&
                    is_leap_year(ours.year) == date.year().is_leap();
    if (!ok) {
      ++wrong;
      ADD_FAILURE() << date_text_of(ours) << ": day " << day_of_year(ours) << ", next "
                    << date_text_of(next_day(ours));
    }
  }
}

TEST(CalendarRules, CenturyYearsAndTheLastDays) {
  struct Case {
    CalendarDate date;
    int day_of_year;
  };
  // 2100 and 1900 divide by 100 but not by 400, so February has 28 days and March 1 is day 31 + 28
  // + 1 = 60; 2000 divides by 400 and gets 61.
  for (const Case c : {Case{{2100, 3, 1}, 60}, Case{{2100, 12, 31}, 365}, Case{{2000, 3, 1}, 61},
                       Case{{2000, 12, 31}, 366}, Case{{1900, 3, 1}, 60}, Case{{2024, 12, 31}, 366},
                       Case{{1970, 1, 1}, 1}}) {
    EXPECT_EQ(day_of_year(c.date), c.day_of_year) << date_text_of(c.date);
  }
  EXPECT_FALSE(is_real_date({2100, 2, 29}));
  EXPECT_TRUE(is_real_date({2000, 2, 29}));
  EXPECT_FALSE(is_real_date({2026, 4, 31}));
  EXPECT_FALSE(is_real_date({2026, 13, 1}));
  EXPECT_FALSE(is_real_date({2026, 0, 1}));
  EXPECT_FALSE(is_real_date({2026, 1, 0}));
}

// Both ends of the settable range are tested from inside and outside. Second 60 is refused, so a
// leap second is no time of day.
TEST(CalendarRules, SettableYearsAndTimesOfDay) {
  EXPECT_FALSE(is_settable_year(1979));
  EXPECT_TRUE(is_settable_year(1980));
  EXPECT_TRUE(is_settable_year(2099));
  EXPECT_FALSE(is_settable_year(2100));
  EXPECT_TRUE(is_time_of_day(0, 0, 0));
  EXPECT_TRUE(is_time_of_day(23, 59, 59));
  EXPECT_FALSE(is_time_of_day(24, 0, 0));
  EXPECT_FALSE(is_time_of_day(23, 60, 0));
  EXPECT_FALSE(is_time_of_day(23, 0, 60));
  EXPECT_FALSE(is_time_of_day(-1, 0, 0));
}

// The date text read back, and the forms that are not one.
TEST(CalendarRules, DateTexts) {
  // The text runs month, day, year, while CalendarDate starts with the year. Reading checks the
  // form only; a caller that needs an existing date must also ask is_real_date.
  EXPECT_EQ(read_date_text("02-29-2100"), (CalendarDate{2100, 2, 29}));  // read, though not real
  EXPECT_EQ(read_date_text("01-01-1970"), (CalendarDate{1970, 1, 1}));
  EXPECT_EQ(date_text_of({1970, 1, 1}), "01-01-1970");
  for (const char* text :
       {"1-01-1970", "01/01/1970", "01-01-197", "01-01-19700", "0a-01-1970", "01-01-19 0", ""}) {
    EXPECT_FALSE(read_date_text(text)) << text;
  }
}

}  // namespace
}  // namespace rodev
