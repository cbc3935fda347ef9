// The console's output, colours, cursor, keyboard buffer and timed wait.
//
// All output goes through put_character and end_the_line, which keep the cursor, its pending
// state after column 80 and the scrolling of rows 1 to 24. Bad rows, columns and colour
// numbers are clamped into range, never thrown about.
#include "screen/console.h"

#include <algorithm>

#include "platform/tick_grid.h"

namespace rodev {

Console::Console(Terminal& terminal) : terminal_(terminal) {
  for (Cell& cell : grid_.cells) cell = blank_cell();
  grid_.cursor = CursorShape::hidden;
  terminal_.attach_screen(grid_);
}

// A blank in the current colours.
Cell Console::blank_cell() const {
  return Cell{' ', static_cast<std::uint8_t>(foreground_), static_cast<std::uint8_t>(background_)};
}

// The grid's cursor follows the writing position, so that whatever runs in the terminal
// next (a shell under its notice) starts where the console stopped.
void Console::follow_cursor() {
  grid_.cursor_row = row_;
  grid_.cursor_column = column_;
}

void Console::move_cursor(int row, int column) {
  row_ = std::clamp(row, 1, CellGrid::rows);
  column_ = std::clamp(column, 1, CellGrid::columns);
  pending_wrap_ = false;
  follow_cursor();
}

void Console::set_colours(int foreground, int background) {
  foreground_ = std::clamp(foreground, 0, 31);
  background_ = std::clamp(background, 0, 15);
}

void Console::set_colours(int foreground, int background, int border) {
  set_colours(foreground, background);
  grid_.border = static_cast<std::uint8_t>(std::clamp(border, 0, 15));
}

void Console::clear_screen() {
  for (Cell& cell : grid_.cells) cell = blank_cell();
  move_cursor(1, 1);
}

// Rows 1 to 24 move up one; the new row 24 is blank in the current colours.
void Console::scroll_region() {
  for (int row = 1; row < last_scrolling_row; ++row) {
    for (int column = 1; column <= CellGrid::columns; ++column) {
      grid_.at(row, column) = grid_.at(row + 1, column);
    }
  }
  for (int column = 1; column <= CellGrid::columns; ++column) {
    grid_.at(last_scrolling_row, column) = blank_cell();
  }
}

// To column 1 of the next row; one row only, also from the pending state. Leaving row 24 (or
// row 25, taken as row 24) scrolls the region and keeps the cursor on row 24.
void Console::end_the_line() {
  pending_wrap_ = false;
  column_ = 1;
  if (row_ >= last_scrolling_row) {
    scroll_region();
    row_ = last_scrolling_row;
  } else {
    ++row_;
  }
  follow_cursor();
}

// Writes one code at the cursor; any code is stored as it is, none acts as a control.
void Console::put_character(unsigned char code) {
  if (pending_wrap_) end_the_line();
  Cell& cell = grid_.at(row_, column_);
  cell = blank_cell();
  cell.code = code;
  if (column_ == CellGrid::columns) {
    pending_wrap_ = true;
  } else {
    ++column_;
  }
  follow_cursor();
}

void Console::write_text(std::string_view text, bool end_line) {
  const std::size_t room = static_cast<std::size_t>(CellGrid::columns - column_ + 1);
  if (text.size() > room && column_ != 1) end_the_line();
  for (char c : text) put_character(static_cast<unsigned char>(c));
  if (end_line) end_the_line();
}

void Console::write_number(float value, bool end_line) {
  write_text(format_number(value), end_line);
}

std::string Console::poll_key() {
  if (keys_.empty()) return std::string();
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

// Counts the ticks of the 18.2 Hz grid from the current tick; a key going down during the
// wait ends it (keys already buffered do not) and stays in the buffer. 0 or less: a key only.
void Console::wait_or_key(int seconds) {
  grid_.cursor = CursorShape::hidden;
  if (seconds <= 0) {
    terminal_.wait(WaitRequest{std::nullopt, true, {}}, keys_);
    return;
  }
  const std::int64_t deadline = tick_wait_deadline_ns(
      terminal_.tick_origin_ns(), terminal_.monotonic_ns(), wait_ticks_for_seconds(seconds));
  terminal_.wait(WaitRequest{deadline, true, {}}, keys_);
}

void Console::present() {
  terminal_.wait(WaitRequest{terminal_.monotonic_ns(), false, {}}, keys_);
}

// The oldest key, waiting for one when the buffer is empty; `waited_ns` is how long that took.
std::string Console::next_key(std::int64_t& waited_ns) {
  waited_ns = 0;
  if (keys_.empty()) {
    const std::int64_t start = terminal_.monotonic_ns();
    while (keys_.empty()) terminal_.wait(WaitRequest{std::nullopt, true, {}}, keys_);
    waited_ns = terminal_.monotonic_ns() - start;
  }
  return poll_key();
}

}  // namespace rodev
