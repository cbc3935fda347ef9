// The five colour numbers of one repaint of the clock face; two fixed schemes alternate.
#pragma once

#include "platform/pc_colours.h"

namespace rodev {

struct ColourScheme {
  int text_colour = 0;
  int panel_colour = 0;
  int readout_colour = 0;
  int screen_colour = 0;
  int frame_colour = 0;
};

// White on light red (showing red) and green panels, on a blue screen with a light cyan frame.
inline constexpr ColourScheme colour_scheme_1{pc_colour::white, pc_colour::light_red,
                                              pc_colour::green, pc_colour::blue,
                                              pc_colour::light_cyan};
// Yellow on blue and light magenta (showing magenta) panels, on a red screen with a light
// green frame.
inline constexpr ColourScheme colour_scheme_2{pc_colour::yellow, pc_colour::blue,
                                              pc_colour::light_magenta, pc_colour::red,
                                              pc_colour::light_green};

struct ClockState;

// Moves scheme_counter on (1, 2, 1, ...) and sets colours to that scheme; the first repaint
// of a run uses scheme 1.
void toggle_colour_scheme(ClockState& state);

}  // namespace rodev
