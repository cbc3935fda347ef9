// The calendar rules every part of the clock shares: the years the clock can be set to, the
// Gregorian leap years, the lengths of the months and the day of the year.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace rodev {

// The years a date may be set to (and given to --almanac); a two-digit year names one of them.
inline constexpr int first_settable_year = 1980;
inline constexpr int last_settable_year = 2099;

struct CalendarDate {
  int year = 0;
  int month = 0;  // 1..12
  int day = 0;    // 1..31
  friend bool operator==(const CalendarDate&, const CalendarDate&) = default;
};

// Every fourth year, but not a century year unless it divides by 400: 2000 is one, 2100 is not.
bool is_leap_year(int year);

// Days in `month` (1..12) of `year`.
int days_in_month(int year, int month);

// Whether the month and day exist in that year (any year).
bool is_real_date(const CalendarDate& date);

// Whether the clock may be set to `year`.
bool is_settable_year(int year);

// 1 on January 1st, 366 on December 31st of a leap year.
int day_of_year(const CalendarDate& date);

// Whether hours, minutes and seconds name a time of day on the 24-hour clock.
bool is_time_of_day(int hours, int minutes, int seconds);

// The date a text mm-dd-yyyy spells (digits and hyphens in place), real or not; nothing for
// any other form.
std::optional<CalendarDate> read_date_text(std::string_view text);

// The text mm-dd-yyyy of `date`.
std::string date_text_of(const CalendarDate& date);

// The date after `date`.
CalendarDate next_day(const CalendarDate& date);

}  // namespace rodev
