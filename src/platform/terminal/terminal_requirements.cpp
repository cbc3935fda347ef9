// The refusals of an unusable terminal.
#include "platform/terminal/terminal_requirements.h"

#include <string_view>

#include "platform/printable_text.h"

namespace rodev {
namespace {

// Longer than any terminal type's name (they are file names in the terminfo database).
constexpr std::size_t longest_terminal_name = 128;

// The refusals that need no terminal description.
std::optional<std::string> basic_refusal(const TerminalFacts& facts) {
  if (!facts.input_is_terminal)
    return "standard input is not a terminal; run the clock in a terminal";
  if (!facts.output_is_terminal)
    return "standard output is not a terminal; run the clock in a terminal";
  if (facts.term == nullptr || *facts.term == '\0') {
    return "TERM is not set; set it to your terminal's type (for example xterm-256color)";
  }
  const std::string_view term = facts.term;
  if (term.size() > longest_terminal_name) {
    return "TERM is " + std::to_string(term.size()) +
           " bytes long, too long for a terminal type's name: TERM=" + printable_text(term);
  }
  if (!is_printable_ascii(term)) {
    return "TERM holds control or non-ASCII bytes, which no terminal type's name has: TERM=" +
           printable_text(term);
  }
  if (term == "dumb") {
    return "TERM=dumb cannot show a full screen; use a terminal that can (for example "
           "xterm-256color)";
  }
  return std::nullopt;
}

}  // namespace

bool terminal_description_needed(const TerminalFacts& facts) {
  return !basic_refusal(facts);
}

std::optional<std::string> terminal_refusal(const TerminalFacts& facts) {
  if (auto refusal = basic_refusal(facts)) return refusal;
  // The checks above leave only short printable names; escaping keeps that true here.
  const std::string term = printable_text(facts.term);
  if (facts.description_status == -1)
    return "no terminal descriptions (terminfo) found for TERM=" + term;
  if (facts.description_status != 1) return "unknown terminal type TERM=" + term;
  if (!facts.can_address_cursor || !facts.can_clear) {
    return "TERM=" + term +
           " cannot place the cursor or clear the screen; a full-screen terminal is needed";
  }
  return std::nullopt;
}

}  // namespace rodev
