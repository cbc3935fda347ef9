// Key streams into the line editor and the item reader, from any cursor position.
//
// Input: byte 0 picks the row (1..25), byte 1 the column (1..80), byte 2 the routine; the rest
// is keys: a byte 0 followed by a scan code is a key without a character, any other byte a
// character key. The console's cells and cursor must stay inside the screen whatever comes.
#include <cassert>
#include <cstddef>
#include <cstdint>

#include "platform/sim/sim_platform.h"
#include "screen/console.h"

namespace {

void check_console(const rodev::Console& console) {
  const rodev::CellGrid& grid = console.cells();
  if (console.cursor_row() < 1 || console.cursor_row() > 25 || console.cursor_column() < 1 ||
      console.cursor_column() > 80 || grid.cursor_row < 1 || grid.cursor_row > 25 ||
      grid.cursor_column < 1 || grid.cursor_column > 80) {
    __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  rodev::SimWorld world(0);
  rodev::SimTerminal terminal(world);
  rodev::Console console(terminal);
  console.move_cursor(1 + data[0] % 25, 1 + data[1] % 80);
  const bool item = data[2] % 2 == 1;
  std::int64_t pit = 100;
  for (std::size_t i = 3; i < size; ++i, pit += 100) {
    if (data[i] == 0 && i + 1 < size) {
      world.press_key_at(pit, std::string{'\0', static_cast<char>(data[++i])});
    } else {
      world.press_key_at(pit, std::string(1, static_cast<char>(data[i])));
    }
  }
  try {
    for (;;) {
      const std::string line = item ? console.prompt_and_read_item("Enter new time (hh:mm:ss): ")
                                     : console.read_line();
      if (line.size() > 255) __builtin_trap();
      check_console(console);
    }
  } catch (const rodev::SimulationEnded&) {
  } catch (const rodev::BreakPressed&) {
  }
  check_console(console);
  return 0;
}
