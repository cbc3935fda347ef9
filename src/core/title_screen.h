// The title screen, shown at start-up and again as the farewell.
#pragma once

#include "screen/console.h"

namespace rodev {

// Clears the screen in yellow on blue and writes the three title lines, each centred on
// columns 39 and 40.
void show_title_screen(Console& console);

}  // namespace rodev
