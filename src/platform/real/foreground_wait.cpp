#include "platform/real/foreground_wait.h"

#include <poll.h>
#include <unistd.h>

#include <csignal>

#include "platform/real/signal_endings.h"

namespace rodev {
namespace {

// A group handed the foreground is not always told so (SIGCONT comes with `fg`, not with
// every hand-over), so the wait looks again this often.
constexpr long recheck_ns = 200'000'000;

}  // namespace

bool in_terminal_foreground(int fd) {
  const pid_t foreground = ::tcgetpgrp(fd);
  return foreground >= 0 && foreground == ::getpgrp();
}

void wait_for_foreground(int fd, SignalPipe& signals) {
  for (;;) {
    const pid_t foreground = ::tcgetpgrp(fd);
    if (foreground < 0) throw terminal_hangup();
    if (foreground == ::getpgrp()) return;
    // The terminal is watched only for a hangup: reading it from the background is not ours.
    pollfd watched[2] = {{fd, 0, 0}, {signals.read_fd(), POLLIN, 0}};
    const timespec recheck{0, recheck_ns};
    ::ppoll(watched, 2, &recheck, nullptr);
    if ((watched[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) throw terminal_hangup();
    for (int signal_number : signals.take_pending()) {
      if (ends_program(signal_number)) {
        throw ProgramEnding{128 + signal_number, {}, signal_number};
      }
      if (signal_number == SIGTSTP) signals.stop_process();
    }
  }
}

ProgramEnding terminal_hangup() {
  return ProgramEnding{128 + SIGHUP, {}, SIGHUP};
}

}  // namespace rodev
