// The forms in which a new time and a new date are typed, read into numbers for the clock.
//
// A time is H, H:M or H:M:S (each part one or two digits, ":" or "." between); missing parts
// are 0 and anything after S is ignored. A date is M/D/Y (each part one or two digits, "/" or
// "-" between, both separators required); a year of one or two digits must end the text and
// means 1980..1999 for 80..99 and 2000..2079 for 0..79, a four-digit year is the year itself and
// what follows it is ignored. Whether the numbers make a real time or date is the clock's call.
#pragma once

#include <optional>
#include <string_view>

namespace rodev {

struct TimeForm {
  int hours = 0;
  int minutes = 0;
  int seconds = 0;
  friend bool operator==(const TimeForm&, const TimeForm&) = default;
};

struct DateForm {
  int year = 0;
  int month = 0;
  int day = 0;
  friend bool operator==(const DateForm&, const DateForm&) = default;
};

// The time `text` spells, or nothing when it breaks the form.
std::optional<TimeForm> read_time_form(std::string_view text);

// The date `text` spells, or nothing when it breaks the form.
std::optional<DateForm> read_date_form(std::string_view text);

// The year a typed year of one or two digits stands for.
int year_from_two_digits(int two_digits);

}  // namespace rodev
