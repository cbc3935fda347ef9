#include "platform/clock_texts.h"

#include <gtest/gtest.h>

#include <chrono>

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

// Around a daylight-saving change the texts follow the zone's own clock: the instant is rounded
// first, so the last half second before a change reads the first second after it, a time the
// zone has, and never the old hour plus one. Each case names the change by its instant in UTC.
TEST(ClockTexts, DaylightSavingChangesReadTimesTheZoneHas) {
  using namespace std::chrono;
  struct Case {
    const char* zone;
    sys_seconds change;
    int milliseconds;  // from the change
    const char* time_text;
    const char* date_text;
  };
  const auto at = [](year_month_day day, int hours, int minutes) {
    return sys_days{day} + std::chrono::hours{hours} + std::chrono::minutes{minutes};
  };
  const Case cases[] = {
      // Berlin: 01:59:59 CET, then 03:00:00 CEST; 02:59:59 CEST, then 02:00:00 CET.
      {"Europe/Berlin", at(2026y / March / 29, 1, 0), -1000, "01:59:59", "03-29-2026"},
      {"Europe/Berlin", at(2026y / March / 29, 1, 0), -400, "03:00:00", "03-29-2026"},
      {"Europe/Berlin", at(2026y / March / 29, 1, 0), 0, "03:00:00", "03-29-2026"},
      {"Europe/Berlin", at(2026y / October / 25, 1, 0), -400, "02:00:00", "10-25-2026"},
      {"Europe/Berlin", at(2026y / October / 25, 1, 0), -600, "02:59:59", "10-25-2026"},
      // New York: 01:59:59 EST, then 03:00:00 EDT; 01:59:59 EDT, then 01:00:00 EST.
      {"America/New_York", at(2026y / March / 8, 7, 0), -300, "03:00:00", "03-08-2026"},
      {"America/New_York", at(2026y / November / 1, 6, 0), -300, "01:00:00", "11-01-2026"},
      {"America/New_York", at(2026y / November / 1, 6, 0), 499, "01:00:00", "11-01-2026"},
      {"America/New_York", at(2026y / November / 1, 6, 0), 500, "01:00:01", "11-01-2026"},
      // Lord Howe moves by half an hour: 01:59:59, then 01:30:00; 01:59:59, then 02:30:00.
      {"Australia/Lord_Howe", at(2026y / April / 4, 15, 0), -200, "01:30:00", "04-05-2026"},
      {"Australia/Lord_Howe", at(2026y / October / 3, 15, 30), -200, "02:30:00", "10-04-2026"},
      // Kathmandu keeps +05:45 all year: its hours turn at a quarter to the hour of UTC.
      {"Asia/Kathmandu", at(2026y / March / 29, 0, 15), -300, "06:00:00", "03-29-2026"},
      {"Asia/Kathmandu", at(2026y / October / 25, 18, 15), -300, "24:00:00", "10-25-2026"},
      // Santiago changes at midnight. Forward, no midnight begins Sep 6: its first second is
      // 01:00:00. Back, 23:59:59 is followed by 23:00:00 of the same day.
      {"America/Santiago", at(2026y / September / 6, 4, 0), -300, "01:00:00", "09-06-2026"},
      {"America/Santiago", at(2026y / April / 5, 3, 0), -300, "23:00:00", "04-04-2026"},
  };
  for (const Case& c : cases) {
    TimeZoneGuard zone(c.zone);
    const std::int64_t instant =
        c.change.time_since_epoch().count() * 1'000'000'000LL + c.milliseconds * ms;
    const ClockReading reading = clock_reading_at(instant);
    EXPECT_EQ(reading.time_text, c.time_text) << c.zone << " " << c.milliseconds << " ms";
    EXPECT_EQ(reading.date_text, c.date_text) << c.zone << " " << c.milliseconds << " ms";
  }
}

// A new date and time set at once: any date the clock can be set to, whatever today's is.
TEST(ClockTexts, DateAndTimeAtOnce) {
  TimeZoneGuard zone("Europe/Berlin");
  const auto instant = local_date_and_time(2026, 6, 15, 12, 0, 30, 50);
  ASSERT_TRUE(instant);
  EXPECT_EQ(clock_reading_at(*instant).time_text, "12:00:31");
  EXPECT_EQ(clock_reading_at(*instant).date_text, "06-15-2026");
  EXPECT_FALSE(local_date_and_time(1970, 1, 1, 12, 0, 0, 0));
  EXPECT_FALSE(local_date_and_time(2100, 1, 1, 12, 0, 0, 0));
  EXPECT_FALSE(local_date_and_time(2026, 2, 29, 12, 0, 0, 0));
  EXPECT_FALSE(local_date_and_time(2026, 6, 15, 24, 0, 0, 0));
}

}  // namespace
}  // namespace rodev
