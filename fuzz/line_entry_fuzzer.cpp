// Key streams into the line editor and the item reader, from any cursor position.
//
// Input: a run of entries. Each entry is three bytes, then keys. Byte 0 picks the row (1..25),
// byte 1 the column (1..80); byte 2 says how the entry starts: bit 0 asks for an item (with
// its prompt) instead of a bare line, bit 1 first writes a character in column 80 of the row so
// the entry begins with the cursor pending, bits 2-3 give how many Enters an item entry takes
// (1..4; the item reader asks again when a line holds more than one item). Keys run up to that
// many Enters: a byte 0 followed by a scan code is a key without a character, any other byte a
// character key. Keys an entry leaves over are typed ahead into the next one.
//
// Rules checked: the cursor and the shown cursor stay on the screen; a line never passes 255
// characters nor holds control codes; after a bare line the text stands on the screen just
// above the cursor, which is in column 1 of the row after the text's last row, and what stood
// above the text has only moved up, as a whole, by the rows the text scrolled; an entry that
// starts on row 25 stays on row 25 and scrolls nothing while it is typed; row 25 changes for no
// other entry.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz_check.h"
#include "platform/sim/sim_platform.h"
#include "screen/console.h"

namespace {

using rodev::CellGrid;
using rodev::fuzzing::require;

constexpr int bottom_row = 25;
constexpr int last_scrolling_row = 24;
constexpr char enter = 13;

// The input, read from the front.
struct Bytes {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t position = 0;
  bool at_end() const { return position >= size; }
  std::uint8_t next() { return data[position++]; }
};

// How the current entry began, for the checks made while it is typed and after it.
struct EntryStart {
  int row = 1;  // where the typed text starts
  int column = 1;
  int unscrolled_row = 1;  // where the text would start had nothing scrolled
  bool pending = false;    // the cursor stood after column 80
  bool item = false;
  bool on_bottom = false;         // a bare line typed on row 25
  bool prompt_on_bottom = false;  // an item whose prompt starts on row 25
  CellGrid before;                // the screen as the entry began
};

void check_cursor(const rodev::Console& console) {
  const CellGrid& grid = console.cells();
  require(console.cursor_row() >= 1 && console.cursor_row() <= bottom_row, "cursor row on screen");
  require(console.cursor_column() >= 1 && console.cursor_column() <= CellGrid::columns,
          "cursor column on screen");
  require(!console.cursor_pending() || console.cursor_column() == CellGrid::columns,
          "pending only in column 80");
  require(grid.cursor_row >= 1 && grid.cursor_row <= bottom_row, "shown cursor row on screen");
  require(grid.cursor_column >= 1 && grid.cursor_column <= CellGrid::columns,
          "shown cursor column on screen");
}

// Whether `count` rows of `a` from `row_a` equal those of `b` from `row_b`.
bool same_rows(const CellGrid& a, int row_a, const CellGrid& b, int row_b, int count = 1) {
  static_assert(sizeof(rodev::Cell) == 3, "cells compare as bytes");
  return std::memcmp(&a.at(row_a, 1), &b.at(row_b, 1),
                     sizeof(rodev::Cell) * CellGrid::columns * static_cast<std::size_t>(count)) ==
         0;
}

// Checks made at every wait while an entry is typed.
void check_while_typing(const rodev::Console& console, const EntryStart& start) {
  check_cursor(console);
  const CellGrid& grid = console.cells();
  if (start.on_bottom) {
    require(grid.cursor_row == bottom_row, "a row-25 entry keeps its cursor on row 25");
    require(same_rows(grid, 1, start.before, 1, last_scrolling_row),
            "a row-25 entry scrolls nothing");
  } else if (!start.prompt_on_bottom) {
    require(same_rows(grid, bottom_row, start.before, bottom_row), "row 25 untouched");
  }
}

// Fills every row with its own letters so that scrolling and stray writes show.
void draw_pattern(rodev::Console& console) {
  for (int row = 1; row <= bottom_row; ++row) {
    console.set_colours(row % 16, (row / 2) % 8);
    console.move_cursor(row, 1);
    console.write_text(std::string(CellGrid::columns, static_cast<char>('@' + row)), false);
  }
  console.set_colours(7, 0);
}

// Queues the entry's keys, up to `enters` Enters or the end of the input.
void queue_keys(Bytes& in, rodev::SimWorld& world, int enters) {
  std::int64_t pit = world.now_pit() + 100;
  while (!in.at_end() && enters > 0) {
    const std::uint8_t byte = in.next();
    if (byte == 0 && !in.at_end()) {
      world.press_key_at(pit, std::string{'\0', static_cast<char>(in.next())});
    } else {
      world.press_key_at(pit, std::string(1, static_cast<char>(byte)));
      if (byte == enter) --enters;
    }
    pit += 100;
  }
}

// Where the text of a bare line must stand once it is read, and where the cursor is left.
void check_bare_line(const rodev::Console& console, const EntryStart& start,
                     const std::string& line) {
  const CellGrid& grid = console.cells();
  require(console.cursor_column() == 1 && !console.cursor_pending(), "line ends in column 1");
  if (start.on_bottom) {
    require(line.size() <= static_cast<std::size_t>(CellGrid::columns - start.column),
            "a row-25 line leaves room for the cursor");
    require(console.cursor_row() == last_scrolling_row, "a row-25 line ends on row 24");
    for (std::size_t i = 0; i < line.size(); ++i) {
      require(grid.at(bottom_row, start.column + static_cast<int>(i)).code ==
                  static_cast<unsigned char>(line[i]),
              "a row-25 line shows on row 25");
    }
    require(same_rows(grid, 1, start.before, 2, last_scrolling_row - 1),
            "a row-25 line scrolls once at its end");
    return;
  }
  // A text that once ran further down has scrolled the screen for good; it never scrolls back.
  if (line.empty()) {
    const int lowest = start.pending ? start.row : std::min(start.row + 1, last_scrolling_row);
    require(console.cursor_row() <= lowest, "an empty line ends at most one row down");
    return;
  }
  const std::size_t last = static_cast<std::size_t>(start.column - 1) + line.size() - 1;
  const int last_row =
      std::min(start.row + static_cast<int>(last / CellGrid::columns), last_scrolling_row);
  const int lowest = last_row < last_scrolling_row ? last_row + 1 : last_scrolling_row;
  require(console.cursor_row() <= lowest, "a line ends at most in the row after its last row");
  // Read the text back from its last cell, which stands on the row above the cursor.
  int row = console.cursor_row() - 1;
  int column = static_cast<int>(last % CellGrid::columns) + 1;
  for (std::size_t i = line.size(); i-- > 0;) {
    require(row >= 1, "the line is still on the screen");
    require(grid.at(row, column).code == static_cast<unsigned char>(line[i]),
            "the screen shows the line that was read");
    if (--column == 0) {
      column = CellGrid::columns;
      --row;
    }
  }
  // What stood before the text is still there, moved up by as many rows as the text scrolled.
  const int first_row = console.cursor_row() - 1 - static_cast<int>(last / CellGrid::columns);
  const int scrolled = start.unscrolled_row - first_row;
  require(scrolled >= 0, "a line never moves down");
  if (first_row > 1) {
    require(same_rows(grid, 1, start.before, 1 + scrolled, first_row - 1),
            "the rows above a line scroll with it");
  }
  for (int c = 1; c < start.column; ++c) {
    require(grid.at(first_row, c) == start.before.at(start.row, c),
            "the cells before a line stay as they were");
  }
  // After the text, to the end of its row: blanks where a longer text stood, else what was there.
  const int text_row = console.cursor_row() - 1;
  const int source_row = text_row + scrolled;
  for (int c = static_cast<int>(last % CellGrid::columns) + 2; c <= CellGrid::columns; ++c) {
    const rodev::Cell& cell = grid.at(text_row, c);
    const bool was_there =
        source_row <= last_scrolling_row && cell == start.before.at(source_row, c);
    require(was_there || cell.code == ' ', "nothing typed is left after the line");
  }
}

void check_line(const std::string& line) {
  require(line.size() <= 255, "a line holds at most 255 characters");
  for (char c : line) require(static_cast<unsigned char>(c) >= 32, "no control codes in a line");
}

// Sets the cursor as the entry's header says and notes how the entry starts.
EntryStart begin_entry(Bytes& in, rodev::Console& console) {
  const int row = 1 + in.next() % bottom_row;
  const int column = 1 + in.next() % CellGrid::columns;
  const std::uint8_t how = in.next();
  EntryStart start;
  start.item = (how & 1) != 0;
  start.pending = (how & 2) != 0;
  if (start.pending) {
    console.move_cursor(row, CellGrid::columns);
    console.write_text("x", false);
    start.row = row == bottom_row ? last_scrolling_row : std::min(row + 1, last_scrolling_row);
    start.unscrolled_row = std::min(row + 1, bottom_row);
    start.column = 1;
  } else {
    console.move_cursor(row, column);
    start.row = row;
    start.unscrolled_row = row;
    start.column = column;
  }
  start.on_bottom = !start.item && !start.pending && row == bottom_row;
  start.prompt_on_bottom = start.item && row == bottom_row;
  start.before = console.cells();
  return start;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  rodev::SimWorld world(0);
  rodev::SimTerminal terminal(world);
  rodev::Console console(terminal);
  draw_pattern(console);
  EntryStart start;
  world.on_render = [&](const CellGrid&, std::int64_t) { check_while_typing(console, start); };
  Bytes in{data, size};
  try {
    while (in.size - in.position >= 3) {
      start = begin_entry(in, console);
      const std::uint8_t how = data[in.position - 1];
      queue_keys(in, world, start.item ? 1 + (how >> 2) % 4 : 1);
      if (start.item) {
        check_line(console.prompt_and_read_item("Enter new time (hh:mm:ss): "));
        check_cursor(console);
      } else {
        const std::string line = console.read_line();
        check_line(line);
        check_cursor(console);
        check_bare_line(console, start, line);
      }
    }
  } catch (const rodev::SimulationEnded&) {
  } catch (const rodev::BreakPressed&) {
    require(console.cursor_column() == 1, "*Break* ends its line");
  }
  check_cursor(console);
  return 0;
}
