// Shows the 25x80 cell model on the terminal through the terminal library.
//
// The renderer keeps a copy of the cells, border and cursor it last sent and writes only
// the cells that changed, so a poll that rewrites the seconds costs a few dozen bytes. The
// 80x25 face sits centred on a larger terminal with the margin in the border colour; on a
// smaller one a centred one-line notice asks for more room while the model goes on changing.
// Anything that may have disturbed the terminal (a resize, a stop, a shell) calls
// `invalidate`, and the next render redraws everything from the model.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <utility>

#include "platform/cell_grid.h"
#include "platform/real/colour_support.h"

namespace rodev {

class ScreenRenderer {
 public:
  ScreenRenderer(ColourSupport support, bool unicode_output);

  // Brings the terminal up to date with `grid`.
  void render(const CellGrid& grid);

  // Forgets what the terminal shows; the next render repaints it all.
  void invalidate() { valid_ = false; }

  // Gives the cursor the terminal's own shape again, if the renderer changed it (before
  // handing the terminal away).
  void reset_cursor_shape();

 private:
  struct Placement {
    int lines = 0;
    int columns = 0;
    int top = 0;   // terminal row of the face's row 1 (0-based)
    int left = 0;  // terminal column of the face's column 1 (0-based)
    bool fits = false;
    friend bool operator==(const Placement&, const Placement&) = default;
  };

  static Placement current_placement();
  void repaint_all(const CellGrid& grid);
  void paint_margin(std::uint8_t border);
  void paint_cell(int row, int column, const Cell& cell);
  void show_notice();
  void place_cursor(const CellGrid& grid);
  short pair_for(const CellLook& look);

  ColourSupport support_;
  std::array<wchar_t, 256> glyphs_{};
  Placement placement_;
  CellGrid sent_;
  bool valid_ = false;
  int cursor_visibility_ = -1;  // what curs_set was last given
  bool shape_changed_ = false;  // the terminal's own cursor shape was replaced
  std::map<std::pair<short, short>, short> pairs_;
};

}  // namespace rodev
