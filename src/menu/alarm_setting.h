// Menu command 4: the daily alarm's time and message.
//
// The alarm time is kept as a whole time text so the poll can compare it with the clock's
// reading as it is: h:mm or hh:mm on the 24-hour clock, with ":" or "." between as menu 3
// takes them, becomes hh:mm:35, so 7.30 is kept as 07:30:35. An empty entry switches the
// alarm off (":35" never equals a time text). Anything else is answered with "Redo from start"
// and the prompt again, so an alarm that could never ring is never taken as set.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "screen/console.h"
#include "state/clock_state.h"

namespace rodev {

// The stored alarm time for the typed item `typed`, or nothing when it is not an alarm time.
std::optional<std::string> alarm_time_from_item(std::string_view typed);

// Asks for the alarm time and then the alarm message, again from the time while the message
// is longer than 60 characters.
void set_alarm(Console& console, ClockState& state);

}  // namespace rodev
