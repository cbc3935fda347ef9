// Whether the clock can take the terminal it was started in, decided before anything is drawn.
//
// The checks read plain values (whether stdin and stdout are terminals, TERM, and what the
// terminal description says), so the refusal texts can be checked without a terminal.
#pragma once

#include <optional>
#include <string>

namespace rodev {

struct TerminalFacts {
  bool input_is_terminal = false;
  bool output_is_terminal = false;
  const char* term = nullptr;       // TERM, or null when unset
  int description_status = 1;       // setupterm's errret: 1 found, 0 unknown, -1 no database
  bool can_address_cursor = false;  // the description has cursor addressing
  bool can_clear = false;           // and a way to clear the screen
};

// Why the terminal cannot be used, as one line, or nothing when it can.
std::optional<std::string> terminal_refusal(const TerminalFacts& facts);

// Whether the description must be looked at: the first checks alone refuse otherwise.
bool terminal_description_needed(const TerminalFacts& facts);

}  // namespace rodev
