// The time and date texts in their boxes of the clock face.
#pragma once

#include <string_view>

#include "almanac/almanac.h"
#include "screen/console.h"
#include "state/clock_state.h"

namespace rodev {

// Splits a time text hh:mm:ss into the time pieces of `state`; an hour of 24 is taken as 0.
void read_time_pieces(ClockState& state, std::string_view time_text);

// Row 3 from column 5: the 12-hour time with `seconds_text`, e.g. "12:05:09 am", from the
// time pieces in `state`. A blank follows, so a shorter time ("1:00:00 pm" after
// "12:59:59 pm") leaves no letter of the longer one behind in the box.
void show_time_text(Console& console, const ClockState& state, const AlmanacTables& tables,
                    std::string_view seconds_text);

// Row 3 from column 64: month name, day of month (from the last almanac) and year, e.g.
// "Dec 23 1992", from `date_text` (mm-dd-yyyy). A blank follows, so that a date of a one-digit
// day written over one of two digits at midnight leaves no digit behind.
void show_date_text(Console& console, const Almanac& almanac, const AlmanacTables& tables,
                    std::string_view date_text);

}  // namespace rodev
