/*
 * Steps the state's scheme counter and copies the matching colour set into it.
 */
#include "state/colour_scheme.h"

#include "state/clock_state.h"

namespace rodev {

void toggle_colour_scheme(ClockState& state) {
  if (++state.scheme_counter > 2) state.scheme_counter = 1;
  state.colours = state.scheme_counter == 1 ? colour_scheme_1 : colour_scheme_2;
}

}  // namespace rodev
