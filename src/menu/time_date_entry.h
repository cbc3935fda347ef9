// Menu command 3: a new time and a new date for the system clock, each optional.
#pragma once

#include "almanac/almanac.h"
#include "platform/system_clock.h"
#include "screen/console.h"

namespace rodev {

// Asks for the time, then the date, and sets the clock from what is typed (an empty entry
// keeps the current value). Returns false after showing the recovery screen for three
// seconds when a text breaks its form or the clock refuses it; true otherwise, with the
// declination text emptied for the new almanac.
bool enter_time_and_date(Console& console, SystemClock& clock, Almanac& almanac);

}  // namespace rodev
