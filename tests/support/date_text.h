// The clock's date text for a calendar date, for tests that walk the calendar.
#pragma once

#include <chrono>
#include <cstdio>
#include <string>

namespace rodev::testing {

// The date text mm-dd-yyyy of a calendar date.
inline std::string date_text_of(const std::chrono::year_month_day& date) {
  char text[16];
  std::snprintf(text, sizeof text, "%02u-%02u-%04d", static_cast<unsigned>(date.month()),
                static_cast<unsigned>(date.day()), static_cast<int>(date.year()));
  return text;
}

}  // namespace rodev::testing
