#include "platform/os/foreground_wait.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/os/signal_endings.h"

namespace rodev {
namespace {

// A group handed the foreground is not always told so (SIGCONT comes with `fg`, not with
// every hand-over), so the wait looks again this often.
constexpr long recheck_ns = 200'000'000;

// Who holds the terminal's foreground, as far as this process is concerned.
enum class Foreground { ours, another_group, gone };

// A plain ioctl rather than tcgetpgrp, so that a crash handler may ask too. ENOTTY means the
// terminal is not this session's controlling terminal: nobody else's foreground to respect, so
// the clock draws as it always did there. Any other failure (EIO) is a terminal hung up.
Foreground terminal_foreground(int fd) {
  pid_t foreground = 0;
  if (::ioctl(fd, TIOCGPGRP, &foreground) != 0) {
    return errno == ENOTTY ? Foreground::ours : Foreground::gone;
  }
  return foreground == ::getpgrp() ? Foreground::ours : Foreground::another_group;
}

}  // namespace

bool in_terminal_foreground(int fd) {
  const int saved_errno = errno;
  const bool ours = terminal_foreground(fd) == Foreground::ours;
  errno = saved_errno;
  return ours;
}

void wait_for_foreground(int fd, SignalPipe& signals) {
  for (;;) {
    const Foreground foreground = terminal_foreground(fd);
    if (foreground == Foreground::gone) throw terminal_hangup();
    if (foreground == Foreground::ours) return;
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
