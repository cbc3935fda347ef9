// The colour of the screen itself, as opposed to the panels and boxes painted on it.
//
// Every screen of the clock is cleared in one colour and has boxes painted on it, and the
// cleared part is the largest: the screen colour is the background most cells are in. Only a
// terminal without colours needs it, to show the screen in normal video and the boxes in
// reverse video.
#pragma once

#include "platform/cell_grid.h"

namespace rodev {

// The background (0..7, as it shows) that most cells of `grid` are in; the lower on a tie.
int screen_colour(const CellGrid& grid);

}  // namespace rodev
