#include "menu/command_shell.h"

#include <string>

namespace rodev {
namespace {

constexpr int failure_pause_seconds = 3;

// Holds the terminal released for a program that runs in it; takes it back on every path.
// `reclaim_now` takes it back where a failure to do so may still be reported.
class ReleasedTerminal {
 public:
  explicit ReleasedTerminal(Terminal& terminal) : terminal_(terminal) { terminal_.release(); }
  ~ReleasedTerminal() {
    if (!held_) return;
    try {
      terminal_.reclaim();
    } catch (...) {
      // Already unwinding from the shell; the first failure is the one that counts.
    }
  }
  ReleasedTerminal(const ReleasedTerminal&) = delete;
  ReleasedTerminal& operator=(const ReleasedTerminal&) = delete;

  void reclaim_now() {
    held_ = false;
    terminal_.reclaim();
  }

 private:
  Terminal& terminal_;
  bool held_ = true;
};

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
  console.write_text("Type EXIT to return to Rodev Ezavu.", true);
  sound.stop_sound();
  console.present();  // the notice is on the screen before the terminal is handed over
  Result<Done> outcome = Done{};
  {
    ReleasedTerminal released(platform.terminal);
    outcome = platform.shell.run_interactive_shell();
    released.reclaim_now();
  }
  if (outcome) return;
  console.move_cursor(4, 2);
  console.write_text(one_line(outcome.reason()), true);
  console.wait_or_key(failure_pause_seconds);
}

}  // namespace rodev
