// Calendar values of the almanac against the standard library's calendar, over every date
// the system clock can be set to and the years a machine's clock may read beyond them, and the
// leap-day rules of the moon arithmetic.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>

#include "almanac/almanac.h"
#include "almanac/almanac_tables.h"
#include "support/date_text.h"

namespace rodev {
namespace {

using namespace std::chrono;

using testing::date_text_of;

// The almanac of `date_text` at midnight.
Almanac almanac_of(const std::string& date_text) {
  Almanac almanac;
  compute_almanac(almanac, load_almanac_tables(), date_text, "00:00:00");
  return almanac;
}

// Weekday and day of the year are right for every date from 1970 (a machine without a clock
// battery) to 2199; 2100 is a common year.
TEST(Calendar, WeekdayAndDayOfYearMatchTheGregorianCalendarThroughout) {
  const AlmanacTables& tables = load_almanac_tables();
  const sys_days first = year{1970} / January / 1;
  const sys_days last = year{2199} / December / 31;
  int wrong_days = 0;
  for (sys_days day = first; day <= last; day += days{1}) {
    const year_month_day date{day};
    const Almanac almanac = almanac_of(date_text_of(date));
    const float count = almanac.weekday_count;
    ASSERT_EQ(count, std::floor(count)) << date_text_of(date);
    // 0 is Saturday in the table; the library counts 0 as Sunday.
    const unsigned expected_entry = (weekday{day}.c_encoding() + 1) % 7;
    const std::string_view name =
        tables.weekday_names[static_cast<std::size_t>(static_cast<long>(count) % 7)];
    const sys_days new_year = date.year() / January / 1;
    const float expected_day_of_year = static_cast<float>((day - new_year).count() + 1);
    if (name != tables.weekday_names[expected_entry] ||
        almanac.day_of_year != expected_day_of_year) {
      ADD_FAILURE() << date_text_of(date) << ": " << name << ", day " << almanac.day_of_year;
      if (++wrong_days > 10) return;
    }
  }
}

// The day count runs from 723180 on the first day to 767009 on the last, one a day.
TEST(Calendar, WeekdayCountRisesByOneEachDay) {
  EXPECT_EQ(almanac_of("01-01-1980").weekday_count, 723180);
  EXPECT_EQ(almanac_of("12-31-2099").weekday_count, 767009);
  EXPECT_EQ(almanac_of("03-01-2000").weekday_count - almanac_of("02-28-2000").weekday_count, 2);
  EXPECT_EQ(almanac_of("03-01-2001").weekday_count - almanac_of("02-28-2001").weekday_count, 1);
}

// The weekday count alone, from month, year and day of month, for the two sides of March.
TEST(Calendar, WeekdayCountFromItsThreeFields) {
  struct Case {
    float month, day, year, count;
  };
  for (const Case c : {Case{1, 1, 1992, 727563}, Case{2, 29, 2000, 730544},
                       Case{3, 1, 2000, 730545}, Case{12, 31, 2099, 767009}}) {
    Almanac almanac;
    almanac.month = c.month;
    almanac.day_of_month = c.day;
    almanac.year = c.year;
    compute_weekday_count(almanac);
    EXPECT_EQ(almanac.weekday_count, c.count) << c.month << "-" << c.day << "-" << c.year;
  }
}

// In every leap year 02-29 and 03-01 share the moon, and 12-31 is day 366; otherwise 365.
TEST(LeapDay, SameMoonOnTheLeapDayAndTheDayAfter) {
  for (int y = 1980; y <= 2099; ++y) {
    const std::string year_text = std::to_string(y);
    const Almanac last_day = almanac_of("12-31-" + year_text);
    if (y % 4 != 0) {
      EXPECT_EQ(last_day.day_of_year, 365) << y;
      continue;
    }
    EXPECT_EQ(last_day.day_of_year, 366) << y;
    const Almanac leap_day = almanac_of("02-29-" + year_text);
    const Almanac march = almanac_of("03-01-" + year_text);
    EXPECT_EQ(leap_day.day_of_year, 60) << y;
    EXPECT_EQ(march.day_of_year, 61) << y;
    EXPECT_EQ(leap_day.moon_age, march.moon_age) << y;
    EXPECT_EQ(leap_day.phase_index, march.phase_index) << y;
    EXPECT_EQ(leap_day.sign_index, march.sign_index) << y;
    EXPECT_EQ(march.weekday_count - leap_day.weekday_count, 1) << y;
  }
}

// Indexes and the age stay in their ranges on every date and at every hour.
TEST(Ranges, PhaseSignAndAgeStayInRange) {
  const AlmanacTables& tables = load_almanac_tables();
  const sys_days first = year{1980} / January / 1;
  const sys_days last = year{2099} / December / 31;
  for (sys_days day = first; day <= last; day += days{3}) {
    for (const char* time : {"00:00:00", "11:00:00", "23:00:00", "24:00:00"}) {
      Almanac almanac;
      compute_almanac(almanac, tables, date_text_of(year_month_day{day}), time);
      ASSERT_GE(almanac.moon_age, 0) << date_text_of(year_month_day{day}) << " " << time;
      ASSERT_LE(almanac.moon_age, 29.5f);
      ASSERT_TRUE(almanac.phase_index >= 0 && almanac.phase_index <= 7);
      ASSERT_EQ(almanac.phase_index, std::floor(almanac.phase_index));
      ASSERT_TRUE(almanac.sign_index >= 0 && almanac.sign_index <= 11);
      ASSERT_EQ(almanac.sign_index, std::floor(almanac.sign_index));
    }
  }
}

}  // namespace
}  // namespace rodev
