// The screen's own colour is the background most cells are in, counted as it shows.
#include "platform/terminal/screen_colour.h"

#include <gtest/gtest.h>

namespace rodev {
namespace {

// Paints rows `first` to `last` of every column in `background`.
void paint_rows(CellGrid& grid, int first, int last, std::uint8_t background) {
  for (int row = first; row <= last; ++row)
    for (int column = 1; column <= CellGrid::columns; ++column)
      grid.at(row, column).background = background;
}

TEST(ScreenColour, TheBackgroundOfMostCells) {
  CellGrid grid;
  EXPECT_EQ(screen_colour(grid), 0);
  // A blue screen with a red box and its black shadow.
  paint_rows(grid, 1, 25, 1);
  paint_rows(grid, 3, 10, 4);
  paint_rows(grid, 11, 11, 0);
  EXPECT_EQ(screen_colour(grid), 1);
  // The box grown over most of the screen is taken for the screen.
  paint_rows(grid, 3, 20, 4);
  EXPECT_EQ(screen_colour(grid), 4);
  // Backgrounds 8 to 15 count as the colour they show.
  paint_rows(grid, 3, 20, 12);
  EXPECT_EQ(screen_colour(grid), 4);
}

TEST(ScreenColour, ATieGoesToTheLowerColour) {
  CellGrid grid;
  paint_rows(grid, 1, 10, 6);
  paint_rows(grid, 11, 20, 3);
  paint_rows(grid, 21, 25, 5);
  EXPECT_EQ(screen_colour(grid), 3);
}

}  // namespace
}  // namespace rodev
