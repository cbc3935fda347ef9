// The almanac without the full-screen clock: `--almanac [mm-dd-yyyy [hh:mm:ss]]`.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "platform/system_clock.h"

namespace rodev {

// Prints the heading and the six lines of the almanac panel for the date and time in `args`
// (the time defaults to 00:00:00, both to `now`), computed as a fresh start would. Returns 0,
// or 2 after a one-line error on `err` for a date outside 1980..2099, an impossible date or
// time, or any other form.
int run_almanac_command(const std::vector<std::string>& args, const ClockReading& now,
                        std::ostream& out, std::ostream& err);

}  // namespace rodev
