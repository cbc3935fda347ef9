/*
 * Does Gregorian date arithmetic without shared state: the leap-year rule feeds the month lengths,
 * which decide whether a date is real, its day of the year and when the next day starts a new
 * month.
 */
#include "platform/calendar.h"

#include <cstddef>
#include <cstdio>

namespace rodev {
namespace {

// The whole number that `text[first..first+count)` spells, or nothing if one is not a digit.
std::optional<int> digits_at(std::string_view text, std::size_t first, std::size_t count) {
  int value = 0;
  for (std::size_t i = first; i < first + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

}  // namespace

bool is_leap_year(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int days_in_month(int year, int month) {
  static constexpr int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2 && is_leap_year(year)) return 29;
  // The month must be 1 to 12, as it indexes the table unchecked.
  return lengths[month - 1];
}

bool is_real_date(const CalendarDate& date) {
  // The month is tested first, so a 0 or 13 never reaches the table of lengths.
  return date.month >= 1 && date.month <= 12 && date.day >= 1 &&
         date.day <= days_in_month(date.year, date.month);
}

bool is_settable_year(int year) {
  return year >= first_settable_year && year <= last_settable_year;
}

int day_of_year(const CalendarDate& date) {
  // March 1st, 2000 gives 1 + 31 + 29 = 61.
  int days = date.day;
  for (int month = 1; month < date.month; ++month) days += days_in_month(date.year, month);
  return days;
}

bool is_time_of_day(int hours, int minutes, int seconds) {
  return hours >= 0 && hours <= 23 && minutes >= 0 && minutes <= 59 && seconds >= 0 &&
         seconds <= 59;
}

std::optional<CalendarDate> read_date_text(std::string_view text) {
  // The length is tested first, which keeps the fixed indexes inside the text.
  if (text.size() != 10 || text[2] != '-' || text[5] != '-') return std::nullopt;
  const auto month = digits_at(text, 0, 2);
  const auto day = digits_at(text, 3, 2);
  const auto year = digits_at(text, 6, 4);
  if (!month || !day || !year) return std::nullopt;
  return CalendarDate{*year, *month, *day};
}

std::string date_text_of(const CalendarDate& date) {
  // Three 32-bit ints of up to 11 characters, two hyphens and the terminator need 36 bytes at
  // most.
  char text[48];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", date.month, date.day, date.year);
  return text;
}

CalendarDate next_day(const CalendarDate& date) {
  if (date.day < days_in_month(date.year, date.month)) {
    return {date.year, date.month, date.day + 1};
  }
  // February 28th, 2100 gets here, as that year has no 29th, and gives March 1st.
  if (date.month < 12) return {date.year, date.month + 1, 1};
  return {date.year + 1, 1, 1};
}

}  // namespace rodev
