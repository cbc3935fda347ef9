// Handing the terminal to a program that runs in it (the shell) and taking it back.
#include <unistd.h>

#include <string>

#include "platform/terminal/curses_terminal.h"

namespace rodev {

void CursesTerminal::release() {
  if (released_) return;
  render();
  renderer_.reset_cursor_shape();
  endwin();
  quiet_stderr_.restore();
  released_ = true;
  // endwin leaves the cursor on the bottom line; the shell's output belongs where the console's
  // cursor is, under the notice.
  const auto cell = grid_ != nullptr
                        ? renderer_.terminal_cell(grid_->cursor_row, grid_->cursor_column)
                        : std::nullopt;
  if (cell) {
    if (const char* move = terminal_string("cup")) {
      if (const char* sequence = tiparm(move, cell->first, cell->second)) {
        const std::string text = without_padding(sequence);
        [[maybe_unused]] const ssize_t written = ::write(STDOUT_FILENO, text.data(), text.size());
      }
    }
  }
}

void CursesTerminal::reclaim() {
  if (!released_) return;
  released_ = false;
  quiet_stderr_.silence();
  take_program_modes();
  follow_terminal_size();
  render();
}

}  // namespace rodev
