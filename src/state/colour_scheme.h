// The five colour numbers of one repaint of the clock face; two fixed schemes alternate.
#pragma once

namespace rodev {

struct ColourScheme {
  int text_colour = 0;
  int panel_colour = 0;
  int readout_colour = 0;
  int screen_colour = 0;
  int frame_colour = 0;
};

inline constexpr ColourScheme colour_scheme_1{15, 12, 2, 1, 11};
inline constexpr ColourScheme colour_scheme_2{14, 1, 13, 4, 10};

struct ClockState;

// Moves scheme_counter on (1, 2, 1, ...) and sets colours to that scheme; the first repaint
// of a run uses scheme 1.
void toggle_colour_scheme(ClockState& state);

}  // namespace rodev
