/*
 * Tallies cells by the low three bits of their background, so 12 counts as 4, and picks the
 * largest.
 */
#include "platform/terminal/screen_colour.h"

#include <array>

namespace rodev {

int screen_colour(const CellGrid& grid) {
  std::array<int, 8> counts{};
  for (const Cell& cell : grid.cells) ++counts[cell.background & 7];
  int most = 0;
  for (int colour = 1; colour < 8; ++colour)
    if (counts[colour] > counts[most]) most = colour;
  return most;
}

}  // namespace rodev
