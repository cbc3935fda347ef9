// The terminal library's headers, included the one way the real backends need them, and the
// one reader of the terminal description's strings.
#pragma once

#define NCURSES_WIDECHAR 1
#include <ncurses.h>
#include <term.h>

#include <cstdio>
#include <string>
#include <string_view>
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

// A terminal string with its padding (the delays written $<5>, $<2*/>) taken out, for writing
// straight to the terminal, where the library's output routine is not there to apply them.
inline std::string without_padding(std::string_view sequence) {
  std::string text;
  for (std::size_t index = 0; index < sequence.size(); ++index) {
    if (sequence.substr(index, 2) == "$<") {
      if (const std::size_t end = sequence.find('>', index); end != std::string_view::npos) {
        index = end;
        continue;
      }
    }
    text += sequence[index];
  }
  return text;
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
