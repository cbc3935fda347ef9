// The menu screen: five numbered commands and the line where the choice is typed.
#pragma once

#include "screen/console.h"

namespace rodev {

// Shows the menu and reads the choice typed at row 15, column 25, as a number.
float ask_for_choice(Console& console);

}  // namespace rodev
