// The text screen as data: 25 rows of 80 cells, the border colour and the cursor.
//
// Rows and columns are 1-based, row 1 at the top. A cell holds an 8-bit character code (code
// page 437) and the colour numbers it was written in: foreground 0 to 31 (16 to 31 blink),
// background 0 to 15 (8 to 15 show as their dark forms). Only the console writes here; a
// renderer only reads.
#pragma once

#include <array>
#include <cassert>
#include <cstdint>
#include <string>

#include "platform/pc_colours.h"

namespace rodev {

struct Cell {
  std::uint8_t code = ' ';
  std::uint8_t foreground = pc_colour::light_grey;
  std::uint8_t background = pc_colour::black;
  friend bool operator==(const Cell&, const Cell&) = default;
};

enum class CursorShape : std::uint8_t { hidden, underline, block };

struct CellGrid {
  static constexpr int rows = 25;
  static constexpr int columns = 80;

  std::array<Cell, rows * columns> cells{};
  std::uint8_t border = 0;
  int cursor_row = 1;  // where the cursor shows, when it shows
  int cursor_column = 1;
  CursorShape cursor = CursorShape::hidden;

  Cell& at(int row, int column) {
    assert(row >= 1 && row <= rows && column >= 1 && column <= columns);
    return cells[static_cast<std::size_t>((row - 1) * columns + (column - 1))];
  }
  const Cell& at(int row, int column) const {
    assert(row >= 1 && row <= rows && column >= 1 && column <= columns);
    return cells[static_cast<std::size_t>((row - 1) * columns + (column - 1))];
  }

  // The characters of one row as text (codes as bytes), for tests and dumps.
  std::string row_text(int row) const {
    std::string text;
    for (int column = 1; column <= columns; ++column)
      text += static_cast<char>(at(row, column).code);
    return text;
  }
};

}  // namespace rodev
