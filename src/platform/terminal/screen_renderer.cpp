// Rendering the cell model with the wide-character terminal library.
#include "platform/terminal/screen_renderer.h"

#include <cwchar>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keys/cp437.h"
#include "platform/terminal/screen_colour.h"
#include "platform/terminal/terminfo.h"

namespace rodev {
namespace {

// The character that shows `code`: its code page 437 glyph where the output can carry
// Unicode and the glyph takes one column, plain ASCII otherwise.
wchar_t glyph_for(std::uint8_t code, bool unicode_output) {
  if (unicode_output) {
    const auto point = static_cast<wchar_t>(cp437_to_unicode(code));
    // wcwidth answers by the current locale: -1 for what it cannot print, 2 for a wide glyph that
    // would push into the next cell. Both fall through to ASCII.
    if (wcwidth(point) == 1) return point;
  }
  if (code >= 32 && code < 127) return static_cast<wchar_t>(code);
  return code == 0 || code == 255 ? L' ' : L'?';
}

}  // namespace

ScreenRenderer::ScreenRenderer(ColourSupport support, bool unicode_output)
    : support_(support), can_hide_cursor_(terminal_string("civis") != nullptr) {
  // Done once, so the locale must be set before the renderer is made.
  for (int code = 0; code < 256; ++code)
    glyphs_[code] = glyph_for(static_cast<std::uint8_t>(code), unicode_output);
}

ScreenRenderer::Placement ScreenRenderer::current_placement(const CellGrid& grid) {
  Placement placement;
  getmaxyx(stdscr, placement.lines, placement.columns);
  placement.view = face_view(grid, placement.lines, placement.columns);
  // A 30 by 100 terminal gives top (30 - 25) / 2 = 2 and left (100 - 80) / 2 = 10. With no rows on
  // show both stay 0.
  if (placement.view.rows > 0) {
    placement.top = (placement.lines - placement.view.rows) / 2;
    placement.left = (placement.columns - CellGrid::columns) / 2;
  }
  return placement;
}

bool ScreenRenderer::on_show(int row) const {
  return row >= placement_.view.first_row && row < placement_.view.first_row + placement_.view.rows;
}

std::optional<std::pair<int, int>> ScreenRenderer::terminal_cell(int row, int column) const {
  if (!on_show(row)) return std::nullopt;
  return std::pair{placement_.top + row - placement_.view.first_row, placement_.left + column - 1};
}

short ScreenRenderer::pair_for(const CellLook& look) {
  if (!look.uses_colour) return 0;
  const auto key = std::pair{look.foreground, look.background};
  if (const auto found = pairs_.find(key); found != pairs_.end()) return found->second;
  // Pairs are made as colours are first used; the clock uses a few dozen at most.
  const int next = static_cast<int>(pairs_.size()) + 1;
  // Pair 0 is the terminal's own colours and cannot be handed out, hence numbering from 1. When
  // the pairs run out, or would overflow a short, the cell is still drawn, but in pair 0.
  if (next >= COLOR_PAIRS || next > 32767) return 0;
  init_pair(static_cast<short>(next), look.foreground, look.background);
  pairs_.emplace(key, static_cast<short>(next));
  return static_cast<short>(next);
}

// Here `row` and `column` are the terminal's, counted from 0, not the face's.
void ScreenRenderer::paint_cell(int row, int column, const Cell& cell) {
  const CellLook look = cell_look(support_, cell.foreground, cell.background, screen_background_);
  attr_t attributes = A_NORMAL;
  if (look.bold) attributes |= A_BOLD;
  if (look.blink) attributes |= A_BLINK;
  if (look.reverse) attributes |= A_REVERSE;
  const wchar_t text[2] = {glyphs_[cell.code], L'\0'};
  cchar_t character;
  setcchar(&character, text, attributes, pair_for(look), nullptr);
  // The bottom-right cell of the terminal reports an error for the cursor it cannot advance;
  // the character is placed all the same.
  mvadd_wch(row, column, &character);
}

void ScreenRenderer::paint_margin(std::uint8_t border) {
  const Cell blank{' ', 7, border};
  for (int line = 0; line < placement_.lines; ++line) {
    const bool face_line = line >= placement_.top && line < placement_.top + placement_.view.rows;
    for (int column = 0; column < placement_.columns; ++column) {
      const bool face_column =
          column >= placement_.left && column < placement_.left + CellGrid::columns;
      if (!(face_line && face_column)) paint_cell(line, column, blank);
    }
  }
}

void ScreenRenderer::show_notice() {
  erase();
  attrset(A_NORMAL);
  const std::vector<std::string> lines = small_terminal_notice(placement_.columns);
  const int count = static_cast<int>(lines.size());
  const int first = placement_.lines > count ? (placement_.lines - count) / 2 : 0;
  for (int index = 0; index < count && first + index < placement_.lines; ++index) {
    const auto& text = lines[static_cast<std::size_t>(index)];
    const int column = (placement_.columns - static_cast<int>(text.size())) / 2;
    mvaddnstr(first + index, column < 0 ? 0 : column, text.c_str(), placement_.columns);
  }
}

void ScreenRenderer::erase_notice() {
  if (!notice_on_screen_) return;
  erase();
  // Sent at once, since no render need follow.
  refresh();
  notice_on_screen_ = false;
}

void ScreenRenderer::repaint_all(const CellGrid& grid) {
  // Makes the next refresh clear the terminal and send everything, whatever the library believes
  // is there. The margin and the face together cover every cell, so no erase is needed.
  clearok(curscr, TRUE);
  paint_margin(grid.border);
  for (int row = 1; row <= CellGrid::rows; ++row) {
    if (!on_show(row)) continue;
    for (int column = 1; column <= CellGrid::columns; ++column) {
      // Safe to dereference: terminal_cell gives nothing only for a row not on show, skipped
      // above.
      const auto [line, terminal_column] = *terminal_cell(row, column);
      paint_cell(line, terminal_column, grid.at(row, column));
    }
  }
}

// The library skips a visibility it believes the terminal has; after anything that may have
// shown the cursor (another screen, a shell, a stop) the string is sent all the same.
void ScreenRenderer::set_cursor_visibility(int visibility) {
  const bool unknown = cursor_visibility_ == -1;
  const int previous = curs_set(visibility);
  cursor_visibility_ = visibility;
  // curs_set returns the visibility it had before. If that equals the new one, the library sent
  // nothing, so the string goes out by hand. A terminal without the capability returns ERR, which
  // matches no visibility.
  if (unknown && previous == visibility) {
    static constexpr const char* names[] = {"civis", "cnorm", "cvvis"};
    send_terminal_string(terminal_string(names[visibility]));
  }
}

// Runs after all painting, because each painted cell moves the window's cursor.
void ScreenRenderer::place_cursor(const CellGrid& grid) {
  const auto cell = terminal_cell(grid.cursor_row, grid.cursor_column);
  const bool shown = cell && grid.cursor != CursorShape::hidden;
  const int visibility = !shown ? 0 : grid.cursor == CursorShape::block ? 2 : 1;
  if (visibility != cursor_visibility_) {
    set_cursor_visibility(visibility);
    // Where the terminal can set the cursor's shape, make it a blinking underline or block.
    if (const char* shape = terminal_string("Ss"); shape != nullptr && visibility != 0) {
      send_terminal_string(tiparm(shape, visibility == 2 ? 1 : 3));
      shape_changed_ = true;
    }
  }
  if (shown) {
    leaveok(stdscr, FALSE);
    move(cell->first, cell->second);
  } else if (!can_hide_cursor_) {
    leaveok(stdscr, FALSE);
    move(placement_.lines - 1, placement_.columns - 1);
  } else {
    // Lets the library leave the hidden cursor wherever its output ends, saving a move.
    leaveok(stdscr, TRUE);
  }
}

void ScreenRenderer::render(const CellGrid& grid) {
  const Placement placement = current_placement(grid);
  // Any shift moves every cell: when the cursor enters row 25 on a 24-line terminal, the view's
  // first row goes from 1 to 2, and comparing cells alone would miss it.
  if (!(placement == placement_)) valid_ = false;
  placement_ = placement;
  if (support_ == ColourSupport::none) {
    const int background = screen_colour(grid);
    // The screen colour decides between normal and reverse video, so cells that did not change
    // themselves may look different.
    if (background != screen_background_) valid_ = false;
    screen_background_ = background;
  }
  notice_on_screen_ = placement_.view.rows == 0;
  if (notice_on_screen_) {
    if (!valid_) {
      clearok(curscr, TRUE);
      show_notice();
      valid_ = true;
    }
  } else if (!valid_) {
    repaint_all(grid);
    valid_ = true;
  } else {
    if (grid.border != sent_.border) paint_margin(grid.border);
    for (std::size_t index = 0; index < grid.cells.size(); ++index) {
      if (grid.cells[index] == sent_.cells[index]) continue;
      // Cells lie row by row: index 85 is row 85 / 80 + 1 = 2, column 85 % 80 + 1 = 6.
      const int row = static_cast<int>(index) / CellGrid::columns + 1;
      const int column = static_cast<int>(index) % CellGrid::columns + 1;
      if (const auto cell = terminal_cell(row, column))
        paint_cell(cell->first, cell->second, grid.cells[index]);
    }
  }
  // Copied even for cells not on show. Nothing is lost, since bringing them into view changes the
  // placement and so repaints all.
  sent_ = grid;
  place_cursor(grid);
  refresh();
}

void ScreenRenderer::reset_cursor_shape() {
  if (shape_changed_) send_terminal_string(user_cursor_shape());
  shape_changed_ = false;
  // The shape is sent only when the visibility changes, so forgetting it makes the next render set
  // the shape again.
  cursor_visibility_ = -1;
}

}  // namespace rodev
