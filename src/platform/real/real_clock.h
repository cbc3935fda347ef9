// The machine's clock, read in the local time zone, and how setting it works.
//
// RODEV_EZAVU_CLOCK chooses what a setting changes: "system" (the default) sets the operating
// system's clock, which needs the privilege to do so and is otherwise refused; "private" keeps
// the difference between the time set and the machine's time inside the program, so the clock
// shows the time set while the machine's clock stays as it was. Reading starts from
// CLOCK_REALTIME in both modes.
#pragma once

#include <memory>

#include "platform/system_clock.h"

namespace rodev {

enum class ClockMode { system, private_offset };

// The mode a value of RODEV_EZAVU_CLOCK names; unset, empty or unknown values mean system.
ClockMode clock_mode_from_setting(const char* setting);

// The clock in the mode `mode`.
std::unique_ptr<SystemClock> open_clock(ClockMode mode);

// The clock in the mode RODEV_EZAVU_CLOCK names.
std::unique_ptr<SystemClock> open_real_clock();

}  // namespace rodev
