#include "platform/clock_texts.h"

#include <gtest/gtest.h>

#include "platform/sim/sim_platform.h"
#include "support/time_zone_guard.h"

namespace rodev {
namespace {

using testing::TimeZoneGuard;

constexpr std::int64_t ms = 1'000'000;

// The time text rounds to the nearest second by hundredths, carrying up to an hour of 24 but
// never into the date.
TEST(ClockTexts, RoundsToTheNearestSecond) {
  TimeZoneGuard zone("UTC");
  struct Case {
    int hours, minutes, seconds, milliseconds;
    const char* time_text;
    const char* date_text;
  };
  const Case cases[] = {
      {10, 14, 58, 0, "10:14:58", "03-10-2024"},   {10, 14, 58, 499, "10:14:58", "03-10-2024"},
      {10, 14, 58, 500, "10:14:59", "03-10-2024"}, {10, 14, 59, 990, "10:15:00", "03-10-2024"},
      {10, 59, 59, 600, "11:00:00", "03-10-2024"}, {23, 59, 59, 500, "24:00:00", "03-10-2024"},
      {23, 59, 59, 499, "23:59:59", "03-10-2024"}, {0, 0, 0, 0, "00:00:00", "03-10-2024"},
  };
  for (const Case& c : cases) {
    const ClockReading reading = clock_reading_at(
        local_instant_ns(2024, 3, 10, c.hours, c.minutes, c.seconds, c.milliseconds));
    EXPECT_EQ(reading.time_text, c.time_text);
    EXPECT_EQ(reading.date_text, c.date_text);
  }
}

// The seconds since midnight follow the local zone.
TEST(ClockTexts, SecondsSinceMidnightInTheLocalZone) {
  TimeZoneGuard zone("Europe/Berlin");
  const ClockReading reading = clock_reading_at(local_instant_ns(2024, 7, 1, 1, 30, 15, 250));
  EXPECT_FLOAT_EQ(reading.seconds_since_midnight, 5415.25f);
  EXPECT_EQ(reading.time_text, "01:30:15");
}

// Setting a time keeps the date; setting a date keeps the time; impossible values and years
// outside 1980 to 2099 are refused.
TEST(ClockTexts, SettingRefusesImpossibleValues) {
  TimeZoneGuard zone("UTC");
  const std::int64_t now = local_instant_ns(2024, 3, 10, 10, 20, 30, 400);
  EXPECT_EQ(clock_reading_at(*with_local_time(now, 9, 5, 0, 0)).time_text, "09:05:00");
  EXPECT_EQ(clock_reading_at(*with_local_time(now, 9, 5, 0, 0)).date_text, "03-10-2024");
  EXPECT_EQ(clock_reading_at(*with_local_date(now, 1992, 12, 25)).date_text, "12-25-1992");
  EXPECT_EQ(clock_reading_at(*with_local_date(now, 1992, 12, 25)).time_text, "10:20:30");
  EXPECT_TRUE(with_local_date(now, 2000, 2, 29));
  EXPECT_TRUE(with_local_date(now, 2099, 12, 31));
  EXPECT_TRUE(with_local_date(now, 1980, 1, 1));
  const struct {
    int year, month, day;
  } refused_dates[] = {{2023, 2, 29}, {2024, 4, 31},  {2024, 13, 1}, {2024, 0, 1},
                       {2024, 1, 0},  {1979, 12, 31}, {2100, 1, 1},  {1905, 12, 25}};
  for (const auto& d : refused_dates) {
    EXPECT_FALSE(with_local_date(now, d.year, d.month, d.day))
        << d.year << "-" << d.month << "-" << d.day;
  }
  EXPECT_FALSE(with_local_time(now, 24, 0, 0, 0));
  EXPECT_FALSE(with_local_time(now, 23, 60, 0, 0));
  EXPECT_FALSE(with_local_time(now, 23, 0, 60, 0));
  EXPECT_FALSE(with_local_time(now, -1, 0, 0, 0));
}

// Around a daylight-saving change the texts follow the zone's own clock.
TEST(ClockTexts, DaylightSavingChanges) {
  TimeZoneGuard zone("Europe/Berlin");
  // 2024-03-31 02:00 local does not exist: 01:59:59 CET is followed by 03:00:00 CEST.
  const std::int64_t before_spring = local_instant_ns(2024, 3, 31, 1, 59, 59);
  EXPECT_EQ(clock_reading_at(before_spring + 1000 * ms).time_text, "03:00:00");
  // 2024-10-27 03:00 CEST is followed by 02:00 CET: the hour reads twice.
  const std::int64_t before_autumn = local_instant_ns(2024, 10, 27, 1, 59, 59);
  EXPECT_EQ(clock_reading_at(before_autumn + 1000 * ms).time_text, "02:00:00");
  EXPECT_EQ(clock_reading_at(before_autumn + 3601000 * ms).time_text, "02:00:00");
}

}  // namespace
}  // namespace rodev
