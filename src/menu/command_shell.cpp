#include "menu/command_shell.h"

#include <string>

namespace rodev {
namespace {

constexpr int failure_pause_seconds = 3;

// One line of at most 79 characters: the shell's failure as the user will read it.
std::string one_line(std::string text) {
  for (char& c : text) {
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  }
  if (text.empty()) text = "The shell could not be started.";
  if (text.size() > 79) text.resize(79);
  return text;
}

}  // namespace

void run_command_shell(Console& console, TunePlayer& sound, Platform& platform) {
  console.clear_screen();
  console.move_cursor(2, 2);
  console.write_text("Type exit to return to Rodev Ezavu.", true);
  sound.stop_sound();
  console.present();  // the notice is on the screen before the terminal is handed over
  platform.terminal.release();
  // An end while the shell runs (a signal that ends the program) leaves the terminal released,
  // in its own modes: the clock ends where it stands, without drawing again.
  const Result<Done> outcome = platform.shell.run_interactive_shell();
  platform.terminal.reclaim();
  if (outcome) return;
  console.move_cursor(4, 2);
  console.write_text(one_line(outcome.reason()), true);
  console.wait_or_key(failure_pause_seconds);
}

}  // namespace rodev
