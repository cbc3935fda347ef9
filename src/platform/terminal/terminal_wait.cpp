// The one place the program's thread blocks: poll() on the keyboard and the signal pipe until
// the deadline, a key or the caller's condition.
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/os/foreground_wait.h"
#include "platform/os/monotonic_clock.h"
#include "platform/terminal/curses_terminal.h"

namespace rodev {

void CursesTerminal::render() {
  if (grid_ == nullptr || released_ || gone_) return;
  if (!in_terminal_foreground(STDIN_FILENO)) regain_foreground();
  renderer_.render(*grid_);
}

void CursesTerminal::regain_foreground() {
  wait_for_foreground(STDIN_FILENO, *signals_);
  // Whoever had the terminal meanwhile may have changed its modes, size and contents.
  take_program_modes();
  follow_terminal_size();
}

std::optional<timespec> CursesTerminal::timeout_until(
    std::optional<std::int64_t> deadline_ns) const {
  if (!deadline_ns) return std::nullopt;
  const std::int64_t left = *deadline_ns - monotonic_now_ns();
  if (left <= 0) return timespec{0, 0};
  return timespec_from_ns(left);
}

void CursesTerminal::ring_bell_soon() {
  bells_asked_.fetch_add(1);
  signals_->wake();
}

// The bells other threads asked for, rung here so that only this thread writes the terminal.
void CursesTerminal::ring_asked_bells() {
  for (int bells = bells_asked_.exchange(0); bells > 0; --bells) {
    if (!released_ && !gone_) ::beep();
  }
}

// A quit asked for under the notice ends the first wait that reads keys.
void CursesTerminal::take_quit_request(const WaitRequest& request) {
  if (!quit_pending_ || !request.wake_on_key) return;
  quit_pending_ = false;
  quit_requested_ = true;
  throw QuitRequested{};
}

void CursesTerminal::wait(const WaitRequest& request, KeyBuffer& keys) {
  if (gone_) terminal_gone();
  render();
  for (;;) {
    ring_asked_bells();
    take_quit_request(request);
    if (request.condition && request.condition()) return;
    const bool room = keys.size() < key_buffer_capacity;
    // What was left unread for want of room (the library may hold some of it, unseen by poll)
    // is read as soon as there is room again.
    if (input_held_ && room) {
      if (read_keys(keys) && request.wake_on_key) return;
      continue;
    }
    // The deadline is absolute: each wake-up measures what is left of it afresh.
    const std::optional<timespec> timeout = timeout_until(request.deadline_ns);
    if (timeout && timeout->tv_sec == 0 && timeout->tv_nsec == 0) return;
    // A full buffer leaves the keys in the terminal, unwatched, so that they do not wake the
    // wait again and again until the program reads.
    pollfd watched[2] = {{room ? STDIN_FILENO : -1, POLLIN, 0}, {signals_->read_fd(), POLLIN, 0}};
    const int ready = ppoll(watched, 2, timeout ? &*timeout : nullptr, nullptr);
    if (ready < 0) {
      if (errno == EINTR) continue;
      terminal_gone();
    }
    if (watched[1].revents != 0) handle_signals();
    const short input = watched[0].revents;
    if ((input & (POLLERR | POLLHUP | POLLNVAL)) != 0) terminal_gone();
    if ((input & POLLIN) != 0) {
      if (!input_waiting()) terminal_gone();
      if (read_keys(keys) && request.wake_on_key) return;
    }
  }
}

// In raw mode the terminal is readable with nothing in it only after a hang-up.
bool CursesTerminal::input_waiting() const {
  int waiting = 0;
  return ioctl(STDIN_FILENO, FIONREAD, &waiting) == 0 && waiting > 0;
}

void CursesTerminal::terminal_gone() {
  gone_ = true;
  throw terminal_hangup();
}

}  // namespace rodev
