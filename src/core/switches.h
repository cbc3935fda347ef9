// The command line: the two switches "NC" (no chimes) and "NT" (no ticks).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "state/clock_state.h"

namespace rodev {

// The text after the program's name: the arguments joined by blanks, leading blanks removed
// and the letters a to z made capitals.
std::string command_text_from_arguments(const std::vector<std::string>& arguments);

// Sets chimes_off where "NC" and ticks_off where "NT" stands anywhere in `command_text`.
void read_switches(std::string_view command_text, ClockState& state);

}  // namespace rodev
