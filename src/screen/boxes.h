// Boxes are painted as rows of blanks, each row written from its first column and the line
// then ended; their shadows the same, black on black, one row lower and two columns further
// right, painted first so that the box covers all but a band to its right and below it.
#pragma once

#include "platform/pc_colours.h"
#include "screen/console.h"

namespace rodev {

inline constexpr int shadow_colour = pc_colour::black;

// Rows `first_row` to `last_row` from `column`: `width` blanks each, in the current colours.
void write_blank_rows(Console& console, int first_row, int last_row, int column, int width);

// The box of rows `first_row` to `last_row` from `column`, `width` wide, in `foreground` on
// `background`, after its shadow. Leaves the box's colours in force.
void paint_shadowed_box(Console& console, int first_row, int last_row, int column, int width,
                        int foreground, int background);

}  // namespace rodev
