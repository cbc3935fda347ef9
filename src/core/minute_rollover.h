// The minute rollover: the last two seconds of each minute, taken over from the main cycle.
//
// It shows them, then chimes the quarter, or strikes the hour, or beeps the minute.
#pragma once

#include "core/program.h"
#include "state/cycle_step.h"

namespace rodev {

// The last two seconds of a minute, handed over at the poll's second 58 or 59: shows them,
// reads the new minute and chimes, strikes or beeps. `new_almanac` after the full hour.
CycleStep minute_rollover(Program& program);

}  // namespace rodev
