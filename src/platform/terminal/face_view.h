// Which part of the 25-row face a terminal shows, and what it shows when the face does not fit.
//
// A terminal of 25 lines or more shows all of the face. One of 24 lines, the size most
// terminals open at, shows rows 1 to 24: the face's row 25 holds only the border. Should
// anything show on row 25 (a character other than a blank, or the cursor), the view moves down
// one row for as long as it does, so that nothing the clock writes is hidden. Below 24 lines
// or 80 columns a notice says what size is needed and how to quit.
#pragma once

#include <string>
#include <vector>

#include "platform/cell_grid.h"

namespace rodev {

// The fewest lines a terminal must have to show the face.
inline constexpr int fewest_lines = CellGrid::rows - 1;

struct FaceView {
  int first_row = 1;  // the face's row shown on the view's top line
  int rows = 0;       // how many rows are shown; 0: the face does not fit
  friend bool operator==(const FaceView&, const FaceView&) = default;
};

// The rows of `grid` that a terminal of `lines` by `columns` shows.
FaceView face_view(const CellGrid& grid, int lines, int columns);

// The notice for a terminal too small for the face, as lines no wider than `columns` (words
// wrapped, a word longer than the width cut).
std::vector<std::string> small_terminal_notice(int columns);

}  // namespace rodev
