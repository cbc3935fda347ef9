// Reading what the terminal sent: what is waiting is taken from the library at once (bytes and
// the keys it recognised from the description), as much as the keyboard buffer has room for,
// and decoded into keys together.
#include <vector>

#include "platform/key_codes.h"
#include "platform/os/monotonic_clock.h"
#include "platform/terminal/curses_terminal.h"

namespace rodev {

namespace {

// Once the buffer's room is taken, reading goes on to the end of the key being sent: a plain
// character with no Escape shortly before it, which no sequence could still be running into.
// A sequence longer than this is not a key anyone types, and is cut.
constexpr std::size_t sequence_reach = 32;

bool may_end_a_key(const std::vector<TerminalInput>& input, std::size_t since_escape) {
  const int last = input.back().byte;
  return last >= 0x20 && last < 0x7f && since_escape >= sequence_reach;
}

}  // namespace

bool CursesTerminal::read_keys(KeyBuffer& keys) {
  // Each byte makes at most one key, so reading no more bytes than there is room for keys
  // bounds the buffer; what the terminal sent beyond that is read when the program has read.
  const std::size_t room =
      keys.size() < key_buffer_capacity ? key_buffer_capacity - keys.size() : 0;
  // Bytes, not characters: the library's own conversion drops what follows a byte the
  // locale cannot decode, and Escape sequences it does not know come through byte by byte.
  std::vector<TerminalInput> input;
  input_held_ = false;
  std::size_t since_escape = sequence_reach;
  for (int value; (value = getch()) != ERR;) {
    if (value == KEY_RESIZE) follow_terminal_size();
    if (value >= 0 && value <= 255) {
      input.push_back({value, {}});
    } else {
      input.push_back({-1, description_keys_.at(value)});
    }
    since_escape = value == keys::escape || value > 255 ? 0 : since_escape + 1;
    if (input.size() >= room &&
        (may_end_a_key(input, since_escape) || input.size() >= room + sequence_reach)) {
      input_held_ = true;
      break;
    }
  }
  bool arrived = false;
  for (KeyDecision& decision : decode_input(input, characters_)) {
    if (decision.kind == KeyDecision::Kind::ignored) continue;
    arrived = true;
    if (decision.text == keys::character(keys::escape) && renderer_.shows_notice() &&
        !quit_requested_) {
      quit_pending_ = true;
    } else if (decision == refused_key()) {
      // A run of them (a paste of what the locale cannot read, with or without characters it
      // can read between) is one refused key: it opens the menu at the face and beeps once in
      // a line entry. A character refused after a pause is another.
      const std::int64_t now = monotonic_now_ns();
      const bool new_run = now - last_refusal_ns_ >= refusal_pause_ns;
      last_refusal_ns_ = now;
      if (new_run) keys.push_back(std::move(decision.text));
    } else {
      keys.push_back(std::move(decision.text));
    }
  }
  return arrived;
}

}  // namespace rodev
