// Shows the 25x80 cell model on the terminal through the terminal library.
//
// The renderer keeps a copy of the cells, border and cursor it last sent and writes only
// the cells that changed, so a poll that rewrites the seconds costs a few dozen bytes; a
// frame leaves in one refresh, in as few writes as the library's buffer allows. The
// 80x25 face sits centred on a larger terminal with the margin in the border colour, fills a
// terminal of 80x25 and shows 24 of its rows on one of 24 lines (face_view.h); on a smaller
// one a centred notice asks for more room while the model goes on changing.
// Without colours, the background most of the screen is in shows in normal video (screen_colour.h).
// A terminal that cannot hide the cursor has it parked on its bottom-right cell, which the
// face keeps blank, whenever the model hides it.
// Anything that may have disturbed the terminal (a resize, a stop, a shell) calls
// `invalidate`, and the next render redraws everything from the model.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>

#include "platform/cell_grid.h"
#include "platform/terminal/colour_support.h"
#include "platform/terminal/face_view.h"

namespace rodev {

class ScreenRenderer {
 public:
  ScreenRenderer(ColourSupport support, bool unicode_output);

  // Brings the terminal up to date with `grid`.
  void render(const CellGrid& grid);

  // Forgets what the terminal shows, the cursor's visibility too; the next render repaints it
  // all.
  void invalidate() {
    valid_ = false;
    cursor_visibility_ = -1;
  }

  // Whether the last render showed the notice for a terminal too small for the face.
  bool shows_notice() const { return notice_on_screen_; }

  // The terminal line and column (0-based) where the last render put the face's `row` and
  // `column`, or nothing when that cell is not on show.
  std::optional<std::pair<int, int>> terminal_cell(int row, int column) const;

  // Takes the notice off the terminal, if it shows (so that it does not outlive the program).
  void erase_notice();

  // Gives the cursor the terminal's own shape again, if the renderer changed it (before
  // handing the terminal away).
  void reset_cursor_shape();

 private:
  struct Placement {
    int lines = 0;
    int columns = 0;
    FaceView view;  // the face's rows on show
    int top = 0;    // terminal line of the first row on show (0-based)
    int left = 0;   // terminal column of the face's column 1 (0-based)
    friend bool operator==(const Placement&, const Placement&) = default;
  };

  static Placement current_placement(const CellGrid& grid);
  bool on_show(int row) const;
  void repaint_all(const CellGrid& grid);
  void paint_margin(std::uint8_t border);
  void paint_cell(int row, int column, const Cell& cell);
  void show_notice();
  void place_cursor(const CellGrid& grid);
  short pair_for(const CellLook& look);
  void set_cursor_visibility(int visibility);

  ColourSupport support_;
  bool can_hide_cursor_;
  int screen_background_ = 0;  // the colour that shows in normal video without colours
  std::array<wchar_t, 256> glyphs_{};
  Placement placement_;
  CellGrid sent_;
  bool valid_ = false;
  int cursor_visibility_ = -1;  // what curs_set was last given
  bool shape_changed_ = false;  // the terminal's own cursor shape was replaced
  bool notice_on_screen_ = false;
  std::map<std::pair<short, short>, short> pairs_;
};

}  // namespace rodev
