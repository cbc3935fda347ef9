// Signal handlers that only write to a pipe.
#include "platform/os/signal_pipe.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/os/signal_endings.h"

namespace rodev {
namespace {

// Every signal that ends the program, then those that stop, continue, resize or tell of a
// child (the shell) that stopped or ended.
const std::vector<int>& forwarded_signals() {
  static const std::vector<int> signals = [] {
    std::vector<int> list = outside_ending_signals();
    list.insert(list.end(), {SIGTSTP, SIGCONT, SIGWINCH, SIGCHLD});
    return list;
  }();
  return signals;
}

// The signals taken even when they were ignored at start: being continued, resized and
// hearing of the shell are not the user's to switch off (an ignored SIGCHLD would even let
// the shell's end go unseen).
bool always_taken(int signal_number) {
  return signal_number == SIGCONT || signal_number == SIGWINCH || signal_number == SIGCHLD;
}

// A signal handler can reach only plain data with static storage: the pipe's write end and
// one flag per signal. Only one SignalPipe exists at a time (the terminal owns it).
volatile sig_atomic_t handler_write_fd = -1;
volatile sig_atomic_t pending_flags[NSIG] = {};

// Marks the signal and pokes the pipe; errno is kept for the code it interrupted.
extern "C" void forward_signal(int signal_number) {
  const int saved_errno = errno;
  pending_flags[signal_number] = 1;
  const int fd = handler_write_fd;
  if (fd >= 0) {
    const char byte = static_cast<char>(signal_number);
    [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
  }
  errno = saved_errno;
}

}  // namespace

Result<std::unique_ptr<SignalPipe>> SignalPipe::open() {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
    return Failure{std::string("cannot make a pipe for signals: ") + std::strerror(errno)};
  }
  return std::unique_ptr<SignalPipe>(new SignalPipe(fds[0], fds[1]));
}

SignalPipe::SignalPipe(int read_fd, int write_fd) : read_fd_(read_fd), write_fd_(write_fd) {
  handler_write_fd = write_fd_.get();
  for (int signal_number : forwarded_signals()) install(signal_number);
}

SignalPipe::~SignalPipe() {
  for (auto& [signal_number, action] : previous_) ::sigaction(signal_number, &action, nullptr);
  handler_write_fd = -1;
}

void SignalPipe::install(int signal_number) {
  struct sigaction old_action {};
  ::sigaction(signal_number, nullptr, &old_action);
  const bool ignored = old_action.sa_handler == SIG_IGN && (old_action.sa_flags & SA_SIGINFO) == 0;
  if (ignored && !always_taken(signal_number)) return;
  struct sigaction action {};
  action.sa_handler = forward_signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(signal_number, &action, nullptr);
  previous_.emplace_back(signal_number, old_action);
  pending_flags[signal_number] = 0;
}

void SignalPipe::wake() {
  const char byte = 0;
  // A full pipe already holds a wake-up; nothing is lost by dropping this one.
  [[maybe_unused]] const ssize_t written = ::write(write_fd_.get(), &byte, 1);
}

std::vector<int> SignalPipe::take_pending() {
  char buffer[256];
  while (::read(read_fd_.get(), buffer, sizeof buffer) > 0) {
  }
  std::vector<int> signals;
  for (int signal_number : forwarded_signals()) {
    if (pending_flags[signal_number] != 0) {
      pending_flags[signal_number] = 0;
      signals.push_back(signal_number);
    }
  }
  return signals;
}

void SignalPipe::stop_process() {
  raise_by_default(SIGTSTP);
  pending_flags[SIGCONT] = 0;
}

}  // namespace rodev
