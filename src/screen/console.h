// The console: the text screen and keyboard service that every screen is drawn through.
//
// It keeps the 25x80 cell model, the cursor with its pending state after column 80, the
// current colours and the keyboard buffer. Output follows the writing rules of an old PC
// text console: a character written in column 80 leaves the cursor pending on that row, the
// next character or line end moves it to column 1 of the next row, and a move past row 24
// scrolls rows 1 to 24 (row 25 never scrolls). Blocking goes through the Terminal.
#pragma once

#include <string>
#include <string_view>

#include "platform/terminal.h"
#include "screen/cell_grid.h"

namespace rodev {

// Thrown by a line entry when the user presses Ctrl+C (the console's Ctrl+Break) after
// "*Break*" has been written. The program ends at once, restoring the terminal on the way out.
struct BreakPressed {};

class Console {
 public:
  explicit Console(Terminal& terminal);

  void move_cursor(int row, int column);
  void set_colours(int foreground, int background);
  void set_colours(int foreground, int background, int border);
  void clear_screen();
  void write_text(std::string_view text, bool end_line);
  void write_number(float value, bool end_line);
  std::string poll_key();
  void wait_or_key(int seconds);
  std::string read_line();
  std::string prompt_and_read_item(std::string_view prompt);

  const CellGrid& cells() const { return grid_; }
  int cursor_row() const { return row_; }
  int cursor_column() const { return column_; }
  int foreground() const { return foreground_; }
  int background() const { return background_; }
  KeyBuffer& keyboard() { return keys_; }
  Terminal& terminal() { return terminal_; }

 private:
  // Implementation details are the console's own; see console.cpp.
  Terminal& terminal_;
  CellGrid grid_;
  KeyBuffer keys_;
  int row_ = 1;
  int column_ = 1;
  bool pending_wrap_ = false;  // a character went into column 80; the next one wraps first
  int foreground_ = 7;
  int background_ = 0;
};

// The console's number format: sign place, up to 7 significant digits, fixed or E form, and a
// trailing blank ("5" writes " 5 ", 0.5 writes " .5 ", 12345678 writes " 1.234568E+07 ").
std::string format_number(float value);

}  // namespace rodev
