// The terminal library's headers, included the one way the real backends need them, and the
// one reader of the terminal description's strings.
#pragma once

#define NCURSES_WIDECHAR 1
#include <ncurses.h>
#include <term.h>

#include <cstdio>
// The terminfo header names two capabilities as macros that clash with ordinary words.
#undef lines
#undef columns

namespace rodev {

// The terminfo string `name` of the current terminal, or null when the terminal lacks it.
inline char* terminal_string(const char* name) {
  char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return nullptr;
  return value;
}

// The string that gives the cursor back the shape the user configured (shape 0), or null when
// the description cannot set the shape (Ss). The description's own reset (Se) names a fixed
// shape, a steady block on most terminals, which need not be the user's.
inline const char* user_cursor_shape() {
  const char* shape = terminal_string("Ss");
  return shape != nullptr ? tiparm(shape, 0) : nullptr;
}

// Sends a terminal string now. putp writes through stdio, not through the library's own
// buffer, so it would otherwise wait there until the program ends; what the library holds
// still goes out at its next refresh, after this.
inline void send_terminal_string(const char* sequence) {
  if (sequence == nullptr) return;
  putp(sequence);
  std::fflush(stdout);
}

}  // namespace rodev
