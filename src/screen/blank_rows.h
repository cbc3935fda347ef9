// Boxes are painted as rows of blanks, each row written from its first column and the line
// then ended; their shadows the same, one row lower and two columns further right.
#pragma once

#include "screen/console.h"

namespace rodev {

// Rows `first_row` to `last_row` from `column`: `width` blanks each, in the current colours.
void write_blank_rows(Console& console, int first_row, int last_row, int column, int width);

}  // namespace rodev
