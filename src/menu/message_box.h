// The entry screen with the 60-column red box, and the screen message typed into it.
//
// The box fills rows 10 to 12, columns 10 to 69, black on red; its shadow (black) is painted
// first, one row lower and two columns further right; the text is typed from row 11, column 10.
// The same screen takes the alarm message.
#pragma once

#include <cstddef>
#include <string>

#include "screen/console.h"
#include "state/clock_state.h"

namespace rodev {

// Longest screen or alarm message; a longer entry is asked for again.
inline constexpr std::size_t message_limit = 60;

// Clears the screen (colours 14 on 1 in force), shows the box and returns the line typed in it,
// whatever its length. Leaves colours 14 on 1 in force.
std::string type_in_message_box(Console& console);

// Menu command 1: takes a message of at most 60 characters as the screen message.
void enter_screen_message(Console& console, ClockState& state);

}  // namespace rodev
