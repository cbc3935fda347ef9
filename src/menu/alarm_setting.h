// Menu command 4: the daily alarm's time and message.
//
// The alarm time is kept as a whole time text so the poll can compare it with the clock's
// reading as it is: "0" goes in front of a four-character h:mm, and ":35" is appended, so
// 7:30 becomes 07:30:35. Nothing else is checked; a text that is not a time never matches.
#pragma once

#include <string>

#include "screen/console.h"
#include "state/clock_state.h"

namespace rodev {

// The stored alarm time for the typed item `typed`.
std::string alarm_time_from_item(const std::string& typed);

// Asks for the alarm time and then the alarm message, again from the time while the message
// is longer than 60 characters.
void set_alarm(Console& console, ClockState& state);

}  // namespace rodev
