// The time and date texts in their boxes of the clock face.
#pragma once

#include <string_view>

#include "almanac/almanac.h"
#include "core/clock_state.h"
#include "screen/console.h"

namespace rodev {

// Row 3 from column 5: the 12-hour time with `seconds_text`, e.g. "12:05:09 am", from the
// time pieces in `state`.
void show_time_text(Console& console, const ClockState& state, const AlmanacTables& tables,
                    std::string_view seconds_text);

// Row 3 from column 64: month name, day of month (from the last almanac) and year, e.g.
// "Dec 23 1992", from `date_text` (mm-dd-yyyy).
void show_date_text(Console& console, const Almanac& almanac, const AlmanacTables& tables,
                    std::string_view date_text);

}  // namespace rodev
