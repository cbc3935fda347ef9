// The almanac of one date: calendar and moon values that the clock face shows.
#pragma once

#include <string>
#include <string_view>

#include "almanac/almanac_tables.h"

namespace rodev {

// Every number is binary32, as the arithmetic that makes them stores it.
struct Almanac {
  float day_of_month = 0;
  float month = 0;
  float year = 0;
  float day_of_year = 0;
  float weekday_count = 0;  // remainder by 7: entry of weekday_names, 0 = Saturday
  float moon_age = 0;
  float phase_index = 0;
  float sign_index = 0;
  std::string declination_text;  // changes only on band days; emptied by a new time or date
};

// Recomputes `almanac` for `date_text` (mm-dd-yyyy) and the hour of `time_text` (hh:mm:ss).
void compute_almanac(Almanac& almanac, const AlmanacTables& tables, std::string_view date_text,
                     std::string_view time_text);

// The Gregorian day count from month, year and day_of_month; writes weekday_count.
void compute_weekday_count(Almanac& almanac);

}  // namespace rodev
