// Reading what the terminal sent: everything waiting is taken from the library at once (bytes
// and the keys it recognised) and decoded into keys together.
#include <sys/ioctl.h>
#include <unistd.h>

#include <vector>

#include "platform/key_codes.h"
#include "platform/terminal/curses_terminal.h"

namespace rodev {

bool CursesTerminal::read_keys(KeyBuffer& keys) {
  // In raw mode the terminal is readable with nothing in it only after a hang-up.
  int waiting = 0;
  if (ioctl(STDIN_FILENO, FIONREAD, &waiting) != 0 || waiting <= 0) terminal_gone();
  // Bytes, not characters: the library's own conversion drops what follows a byte the
  // locale cannot decode, and Escape sequences it does not know come through byte by byte.
  std::vector<TerminalInput> input;
  for (int value; (value = getch()) != ERR;) {
    if (value == KEY_RESIZE) follow_terminal_size();
    if (value >= 0 && value <= 255) {
      input.push_back({value, {}});
    } else {
      const char* name = keyname(value);
      input.push_back({-1, name != nullptr ? name : ""});
    }
  }
  bool arrived = false;
  for (KeyDecision& decision : decode_input(input, characters_)) {
    if (decision.kind == KeyDecision::Kind::ignored) continue;
    arrived = true;
    if (decision.text == keys::character(keys::escape) && renderer_.shows_notice() &&
        !quit_requested_) {
      quit_pending_ = true;
    } else if (decision.kind == KeyDecision::Kind::refused) {
      ::beep();
    } else {
      keys.push_back(std::move(decision.text));
    }
  }
  return arrived;
}

}  // namespace rodev
