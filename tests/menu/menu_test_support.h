// Reading the simulated screen back in the terms the menu's screens are described in.
#pragma once

#include <string>
#include <vector>

#include "platform/cell_grid.h"

namespace rodev::testing {

struct PlacedText {
  int row;
  int column;
  std::string text;
};

// The 25 rows of a blank screen with `texts` written in.
inline std::vector<std::string> screen_rows_with(const std::vector<PlacedText>& texts) {
  std::vector<std::string> rows(CellGrid::rows, std::string(CellGrid::columns, ' '));
  for (const PlacedText& placed : texts) {
    rows[static_cast<std::size_t>(placed.row - 1)].replace(
        static_cast<std::size_t>(placed.column - 1), placed.text.size(), placed.text);
  }
  return rows;
}

// The 25 rows of `grid` as texts.
inline std::vector<std::string> screen_rows_of(const CellGrid& grid) {
  std::vector<std::string> rows;
  for (int row = 1; row <= CellGrid::rows; ++row) rows.push_back(grid.row_text(row));
  return rows;
}

// How many cells of `grid` are not in foreground `foreground` on background `background`.
inline int cells_not_in(const CellGrid& grid, int foreground, int background) {
  int count = 0;
  for (const Cell& cell : grid.cells) {
    if (cell.foreground != foreground || cell.background != background) ++count;
  }
  return count;
}

}  // namespace rodev::testing
