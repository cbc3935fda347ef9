/*
 * Draws a shadowed box as two overlapping rectangles of blanks, the second overwriting most of the
 * first.
 */
#include "screen/boxes.h"

#include <string>

namespace rodev {

void write_blank_rows(Console& console, int first_row, int last_row, int column, int width) {
  const std::string blanks(static_cast<std::size_t>(width), ' ');
  for (int row = first_row; row <= last_row; ++row) {
    console.move_cursor(row, column);
    console.write_text(blanks, true);
  }
}

void paint_shadowed_box(Console& console, int first_row, int last_row, int column, int width,
                        int foreground, int background) {
  console.set_colours(shadow_colour, shadow_colour);
  // A box on rows 1 to 3 from column 30, width 21, gets its shadow on rows 2 to 4, columns 32 to
  // 52.
  write_blank_rows(console, first_row + 1, last_row + 1, column + 2, width);
  console.set_colours(foreground, background);
  write_blank_rows(console, first_row, last_row, column, width);
}

}  // namespace rodev
