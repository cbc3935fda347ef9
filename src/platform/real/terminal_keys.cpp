// Reading what the terminal sent: characters, the keys the library decoded, and Alt chords.
#include <sys/ioctl.h>
#include <unistd.h>

#include "platform/real/curses_terminal.h"

namespace rodev {
namespace {

// The Escape character (the terminal library's headers define `tab` and friends as macros,
// so the console's key names stay out of this file).
constexpr wint_t escape_code = 27;

}  // namespace

bool CursesTerminal::read_keys(KeyBuffer& keys) {
  // In raw mode the terminal is readable with nothing in it only after a hang-up.
  int waiting = 0;
  if (ioctl(STDIN_FILENO, FIONREAD, &waiting) != 0 || waiting <= 0) terminal_gone();
  bool arrived = false;
  wint_t value = 0;
  for (int status; (status = get_wch(&value)) != ERR;) {
    KeyDecision decision;
    if (status == KEY_CODE_YES) {
      const char* name = keyname(static_cast<int>(value));
      if (value == KEY_RESIZE) follow_terminal_size();
      decision = decode_key_name(name != nullptr ? name : "");
    } else if (value == escape_code) {
      decision = escape_or_alt_key();
    } else {
      decision = decode_character(static_cast<char32_t>(value));
    }
    if (decision.kind == KeyDecision::Kind::ignored) continue;
    arrived = true;
    if (decision.kind == KeyDecision::Kind::refused) {
      ::beep();
    } else {
      keys.push_back(std::move(decision.text));
    }
  }
  return arrived;
}

// Alt with a key comes as Escape and the key at once (the library has already taken the
// Escape sequences it knows); an Escape with nothing right behind it is Escape.
KeyDecision CursesTerminal::escape_or_alt_key() {
  wint_t next = 0;
  const int status = get_wch(&next);
  const bool letter = (next >= 'a' && next <= 'z') || (next >= 'A' && next <= 'Z');
  if (status == OK && letter) return decode_alt_character(static_cast<char32_t>(next));
  if (status == KEY_CODE_YES) ungetch(static_cast<int>(next));
  if (status == OK) unget_wch(next);
  return decode_character(escape_code);
}

}  // namespace rodev
