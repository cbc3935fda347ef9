// The machine's clock, read in the local time zone, and how setting it works.
//
// Every reading first looks at the system's time zone again (zone_follower.h), at most once in
// half a second, so a zone changed while the clock runs shows at the next poll.
//
// RODEV_EZAVU_CLOCK chooses what a setting changes: "system" sets the operating system's
// clock, which needs the privilege to do so and is otherwise refused; "private" keeps the
// difference between the time set and the machine's time inside the program, so the clock
// shows the time set while the machine's clock stays as it was. Unset, the mode follows the
// privilege: system for a process that may set the clock, private for any other, so that
// setting the time works for everyone. Reading starts from CLOCK_REALTIME in both modes.
#pragma once

#include <memory>

#include "platform/result.h"
#include "platform/system_clock.h"

namespace rodev {

enum class ClockMode { system, private_offset };

// The mode the value `setting` of RODEV_EZAVU_CLOCK names (null when unset): "system" or
// "private" in any letter case, with blanks around it ignored. Unset or blank, system when
// `may_set_clock` and private otherwise. Any other value fails, with one line naming it.
Result<ClockMode> clock_mode_from_setting(const char* setting, bool may_set_clock);

// Whether this process holds the privilege to set the machine's clock (CAP_SYS_TIME in its
// effective set, as root has).
bool may_set_system_clock();

// The clock in the mode `mode`.
std::unique_ptr<SystemClock> open_clock(ClockMode mode);

// The clock in the mode RODEV_EZAVU_CLOCK and the process's privilege choose, or why the
// setting is refused.
Result<std::unique_ptr<SystemClock>> open_real_clock();

}  // namespace rodev
