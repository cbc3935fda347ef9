// What the signals the pipe forwards do to the terminal: end the program, stop and continue
// it, follow a new terminal size.
#include <sys/ioctl.h>
#include <unistd.h>

#include <csignal>

#include "platform/os/foreground_wait.h"
#include "platform/os/signal_endings.h"
#include "platform/terminal/curses_terminal.h"

namespace rodev {

void CursesTerminal::handle_signals() {
  bool repaint = false;
  for (int signal_number : signals_->take_pending()) {
    if (ends_program(signal_number)) throw ProgramEnding{128 + signal_number, {}, signal_number};
    switch (signal_number) {
      case SIGTSTP:
        suspend();
        repaint = true;
        break;
      case SIGCONT:
        // Whoever had the terminal meanwhile may have changed its modes and its contents. A
        // clock continued in the background takes its modes only once it has the terminal.
        if (in_terminal_foreground(STDIN_FILENO)) take_program_modes();
        renderer_.invalidate();
        repaint = true;
        break;
      case SIGWINCH:
        follow_terminal_size();
        repaint = true;
        break;
      default: break;
    }
  }
  if (repaint) render();
}

void CursesTerminal::suspend() {
  if (suspend_hook_) suspend_hook_();
  renderer_.reset_cursor_shape();
  endwin();
  signals_->stop_process();
  // Continued: the next refresh takes the program modes again; the size may have changed.
  follow_terminal_size();
  renderer_.invalidate();
}

void CursesTerminal::follow_terminal_size() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    if (size.ws_row != LINES || size.ws_col != COLS) {
      resizeterm(size.ws_row, size.ws_col);
      crash_restore_->set_reset_text(crash_reset_text(LINES));
    }
  }
  renderer_.invalidate();
}

}  // namespace rodev
