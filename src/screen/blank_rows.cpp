/*
 * Fills a rectangle with blanks, placing the cursor anew for each row because ending a line
 * returns it to column 1.
 */
#include "screen/blank_rows.h"

#include <string>

namespace rodev {

void write_blank_rows(Console& console, int first_row, int last_row, int column, int width) {
  const std::string blanks(static_cast<std::size_t>(width), ' ');
  for (int row = first_row; row <= last_row; ++row) {
    console.move_cursor(row, column);
    console.write_text(blanks, true);
  }
}

}  // namespace rodev
