// The console: the text screen and keyboard service that every screen is drawn through.
//
// It keeps the 25x80 cell model, the cursor with its pending state after column 80, the
// current colours and the keyboard buffer. Output follows the writing rules of an old PC
// text console: a character written in column 80 leaves the cursor pending on that row, the
// next character or line end moves it to column 1 of the next row, and a move past row 24
// scrolls rows 1 to 24 (row 25 never scrolls). Blocking goes through the Terminal.
//
// Row 25 lies below the scrolling region. A line end on row 25 is taken as one on row 24:
// rows 1 to 24 scroll and the cursor lands in column 1 of the fresh row 24, so the cursor
// never leaves the grid and the next output never overwrites row 25 from its start.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/cell_grid.h"
#include "platform/terminal.h"

namespace rodev {

struct LineEdit;

// The last row of the scrolling region, rows 1 to 24; row 25 never scrolls.
inline constexpr int last_scrolling_row = 24;

// Thrown by a line entry when the user presses Ctrl+C (the console's Ctrl+Break) after
// "*Break*" has been written. The program ends at once, restoring the terminal on the way out.
struct BreakPressed {};

class Console {
 public:
  explicit Console(Terminal& terminal);
  Console(const Console&) = delete;  // the terminal holds on to grid_
  Console& operator=(const Console&) = delete;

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
  // The same, also answering "Redo from start" to an item `accepted` refuses.
  std::string prompt_and_read_item(std::string_view prompt,
                                   const std::function<bool(std::string_view)>& accepted);

  // Puts what the console holds on the real screen now, without waiting (screens are shown
  // by the waits; this is for a screen that must be seen before the program stops waiting:
  // a shell's notice, the last screen at exit).
  void present();

  const CellGrid& cells() const { return grid_; }
  int cursor_row() const { return row_; }
  int cursor_column() const { return column_; }
  bool cursor_pending() const { return pending_wrap_; }
  int foreground() const { return foreground_; }
  int background() const { return background_; }
  KeyBuffer& keyboard() { return keys_; }

 private:
  // Where a line entry's text starts on the screen; `first_row` follows the scrolling.
  struct EntryPlace {
    int first_row = 1;
    int first_column = 1;
    bool started_pending = false;  // the entry began after a character in column 80
  };

  void put_character(unsigned char code);
  void end_the_line();
  void follow_cursor();
  void scroll_region();
  Cell blank_cell() const;

  std::string next_key(std::int64_t& waited_ns);
  EntryPlace begin_entry();
  std::size_t entry_capacity(const EntryPlace& place) const;
  void show_entry(EntryPlace& place, const LineEdit& edit, std::size_t shown_length);
  void leave_entry(const EntryPlace& place, const LineEdit& edit);

  Terminal& terminal_;
  CellGrid grid_;
  KeyBuffer keys_;
  int row_ = 1;
  int column_ = 1;
  // A character went into column 80 and the cursor stayed there; the next character first
  // moves to column 1 of the next row, and a line end from here moves one row, not two.
  bool pending_wrap_ = false;
  int foreground_ = 7;
  int background_ = 0;
};

// The console's number format: sign place, up to 7 significant digits, fixed or E form, and a
// trailing blank ("5" writes " 5 ", 0.5 writes " .5 ", 12345678 writes " 1.234568E+07 ").
std::string format_number(float value);

}  // namespace rodev
