/*
 * Joins the arguments into one upper-case text and finds two-letter switches anywhere in it, so
 * nc, -NC and NCNT all count.
 */
#include "core/switches.h"

namespace rodev {

std::string command_text_from_arguments(const std::vector<std::string>& arguments) {
  std::string text;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (i > 0) text += ' ';
    text += arguments[i];
  }
  const auto first = text.find_first_not_of(' ');
  text.erase(0, first == std::string::npos ? text.size() : first);
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

void read_switches(std::string_view command_text, ClockState& state) {
  // Adding 1 to i keeps an empty text out of the loop, where size() - 1 would wrap around.
  for (std::size_t i = 0; i + 1 < command_text.size(); ++i) {
    const std::string_view pair = command_text.substr(i, 2);
    if (pair == "NC") state.chimes_off = true;
    if (pair == "NT") state.ticks_off = true;
  }
}

}  // namespace rodev
