// The terminal library's headers, included the one way the real backends need them, and the
// one reader of the terminal description's strings.
#pragma once

#define NCURSES_WIDECHAR 1
#include <ncurses.h>
#include <term.h>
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

}  // namespace rodev
