#include "platform/os/user_shell.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/os/foreground_wait.h"
#include "platform/os/monotonic_clock.h"
#include "platform/os/owned_fd.h"
#include "platform/os/process_group.h"
#include "platform/os/signal_endings.h"
#include "platform/terminal.h"

namespace rodev {
namespace {

constexpr const char* fallback_shell = "/bin/sh";

// The terminal the clock runs in and its state before the shell: the foreground process group
// and the modes, which are those the clock found at start. Put back when this object ends and
// whenever the clock stops while the shell is stopped (SIGTTOU is ignored meanwhile, because
// the clock is then outside the foreground group).
class TerminalOwnership {
 public:
  TerminalOwnership() {
    fd_ = ::isatty(STDIN_FILENO) ? STDIN_FILENO : -1;
    if (fd_ < 0) {
      opened_.reset(::open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY));
      fd_ = opened_.get();
    }
    if (fd_ < 0) return;
    if (::tcgetattr(fd_, &modes_) == 0) have_modes_ = true;
    const pid_t foreground = ::tcgetpgrp(fd_);
    // Only a clock in the foreground may hand the terminal on.
    if (foreground >= 0 && foreground == ::getpgrp()) own_group_ = foreground;
  }
  ~TerminalOwnership() { take_back(); }
  TerminalOwnership(const TerminalOwnership&) = delete;
  TerminalOwnership& operator=(const TerminalOwnership&) = delete;

  // The terminal, or -1 when the clock has none.
  int fd() const { return fd_; }
  // The descriptor to give the foreground to, or -1 when the clock does not hold it.
  int handover_fd() const { return own_group_ ? fd_ : -1; }

  // The clock's group in the foreground again, in the modes the clock found.
  void take_back() const {
    if (own_group_) ::tcsetpgrp(fd_, *own_group_);
    if (have_modes_) ::tcsetattr(fd_, TCSADRAIN, &modes_);
  }
  // The foreground to the shell's group `group`.
  void hand_to(pid_t group) const {
    if (own_group_) ::tcsetpgrp(fd_, group);
  }

 private:
  OwnedFd opened_;
  int fd_ = -1;
  termios modes_{};
  bool have_modes_ = false;
  std::optional<pid_t> own_group_;
};

// Where the shell runs: its terminal for input and output, and whether it gets the foreground.
struct ChildTerminal {
  int stdio_fd = -1;     // becomes the shell's stdin, stdout and stderr
  int handover_fd = -1;  // the terminal whose foreground group the shell becomes
};

// In the child: the terminal as stdin, stdout and stderr (the clock's own may be redirected,
// and an interactive shell prompts on stderr), every signal back to its default and none
// blocked, then the shell. Only async-signal-safe calls here; an exec failure is sent as errno
// through `report_fd`.
[[noreturn]] void become_shell(const char* path, char* const argv[], ChildTerminal terminal,
                               int report_fd) {
  ::setpgid(0, 0);
  if (terminal.handover_fd >= 0) ::tcsetpgrp(terminal.handover_fd, ::getpid());
  if (terminal.stdio_fd >= 0) {
    for (int standard_fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
      if (terminal.stdio_fd != standard_fd) ::dup2(terminal.stdio_fd, standard_fd);
    }
  }
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  for (int signal_number = 1; signal_number < NSIG; ++signal_number) {
    ::sigaction(signal_number, &default_action, nullptr);
  }
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  ::execv(path, argv);
  const int error = errno;
  [[maybe_unused]] const ssize_t written = ::write(report_fd, &error, sizeof error);
  ::_exit(127);
}

// Waits for `child` to end, through interrupted waits.
void wait_for(pid_t child) {
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
}

// The errno the child sent when its exec failed, or nothing when the exec went through.
std::optional<int> exec_failure(int report_fd) {
  int error = 0;
  for (;;) {
    const ssize_t got = ::read(report_fd, &error, sizeof error);
    if (got == static_cast<ssize_t>(sizeof error)) return error;
    if (got < 0 && errno == EINTR) continue;
    return std::nullopt;  // end of file: the pipe closed on exec
  }
}

// What became of the shell since it was last looked at.
enum class ShellState { running, stopped, ended };

ShellState look_at(pid_t child) {
  int status = 0;
  const pid_t changed = ::waitpid(child, &status, WNOHANG | WUNTRACED);
  if (changed == child) return WIFSTOPPED(status) ? ShellState::stopped : ShellState::ended;
  if (changed < 0 && errno != EINTR) return ShellState::ended;  // no such child any more
  return ShellState::running;
}

// Sleeps until a signal arrives (the shell's SIGCHLD among them) or the monotonic instant
// `deadline_ns` passes.
void wait_for_signal(int signal_fd, std::optional<std::int64_t> deadline_ns) {
  pollfd watched{signal_fd, POLLIN, 0};
  std::optional<timespec> timeout;
  if (deadline_ns) {
    timeout = timespec_from_ns(std::max<std::int64_t>(*deadline_ns - monotonic_now_ns(), 0));
  }
  ::ppoll(&watched, 1, timeout ? &*timeout : nullptr, nullptr);
}

// The first signal among those pending that ends the program, or 0.
int ending_signal(SignalPipe& signals) {
  int ending = 0;
  for (int signal_number : signals.take_pending()) {
    if (ending == 0 && ends_program(signal_number)) ending = signal_number;
  }
  return ending;
}

// The shell's group goes the way of a closed terminal: a hangup (an interactive shell ignores
// SIGTERM, but a hangup ends it and its jobs), with SIGCONT in case it is stopped, and SIGKILL
// if it is still there after the grace time.
void hang_up(pid_t child, SignalPipe& signals, const GraceClock& clock) {
  ::killpg(child, SIGHUP);
  ::killpg(child, SIGCONT);
  const std::int64_t deadline = clock.now_ns() + hangup_grace_ns;
  while (clock.now_ns() < deadline) {
    if (look_at(child) == ShellState::ended) return;
    clock.wait_until(signals.read_fd(), deadline);
    signals.take_pending();
  }
  ::killpg(child, SIGKILL);
  wait_for(child);
}

class UserShell final : public CommandProcessor {
 public:
  UserShell(std::string path, SignalPipe& signals, GraceClock grace_clock)
      : path_(std::move(path)), signals_(signals), grace_clock_(std::move(grace_clock)) {}

  Result<Done> run_interactive_shell() override {
    int pipe_fds[2];
    if (::pipe2(pipe_fds, O_CLOEXEC) != 0) return failed("cannot start the shell", errno);
    OwnedFd report_read(pipe_fds[0]);
    OwnedFd report_write(pipe_fds[1]);

    SignalDisposition ignore_ttou(SIGTTOU, SIG_IGN);
    TerminalOwnership terminal;

    std::string dash_i = "-i";
    char* argv[] = {path_.data(), dash_i.data(), nullptr};
    const pid_t child = ::fork();
    if (child < 0) return failed("cannot start " + path_, errno);
    if (child == 0) {
      become_shell(path_.c_str(), argv, ChildTerminal{terminal.fd(), terminal.handover_fd()},
                   report_write.get());
    }

    // Both sides set the group and the foreground, so neither waits on the other's timing.
    ::setpgid(child, child);
    terminal.hand_to(child);
    report_write.reset();
    if (const std::optional<int> error = exec_failure(report_read.get())) {
      wait_for(child);
      return failed("cannot start " + path_, *error);
    }
    follow(child, terminal);
    return Done{};
  }

 private:
  static Failure failed(const std::string& what, int error) {
    return Failure{what + ": " + std::strerror(error)};
  }

  // Waits for the shell to end, stopping with it when it stops, and ends the program (with
  // the shell) on a signal that ends the program.
  void follow(pid_t child, const TerminalOwnership& terminal) {
    for (;;) {
      // The pipe is emptied before the shell is looked at, never after: a SIGCHLD that comes
      // once the shell was seen running stays in the pipe and cuts the sleep below short.
      const int ending = ending_signal(signals_);
      const ShellState state = look_at(child);
      // A signal that came while the shell was ending still ends the program, before the
      // clock draws again.
      const int last = ending == 0 && state == ShellState::ended ? ending_signal(signals_) : ending;
      if (last != 0) {
        if (state != ShellState::ended) hang_up(child, signals_, grace_clock_);
        throw ProgramEnding{128 + last, {}, last};
      }
      if (state == ShellState::ended) return;
      if (state == ShellState::stopped) {
        stop_with(child, terminal);
      } else {
        wait_for_signal(signals_.read_fd(), std::nullopt);
      }
    }
  }

  // The shell stopped (`suspend`, or a stop signal): the clock stops too, as a terminal stop
  // would stop it, so that the shell the clock was started from gets the terminal back; once
  // continued, it gives the terminal to the shell and continues it. A clock that nobody could
  // continue continues the shell at once, so that its `suspend` simply returns.
  void stop_with(pid_t child, const TerminalOwnership& terminal) {
    if (!process_group_orphaned(::getpgrp())) {
      terminal.take_back();
      signals_.stop_process();
      // Continued in the background (`bg`), the clock hands on the terminal only once it is
      // its own again.
      if (terminal.handover_fd() >= 0) {
        try {
          wait_for_foreground(terminal.handover_fd(), signals_);
        } catch (const ProgramEnding&) {
          hang_up(child, signals_, grace_clock_);
          throw;
        }
      }
      terminal.hand_to(child);
    }
    ::killpg(child, SIGCONT);
  }

  std::string path_;
  SignalPipe& signals_;
  GraceClock grace_clock_;
};

}  // namespace

std::string shell_path_from_setting(const char* shell_setting) {
  if (shell_setting == nullptr || shell_setting[0] == '\0') return fallback_shell;
  struct stat file {};
  const bool runnable = ::stat(shell_setting, &file) == 0 && S_ISREG(file.st_mode) &&
                        ::access(shell_setting, X_OK) == 0;
  return runnable ? shell_setting : fallback_shell;
}

GraceClock monotonic_grace_clock() {
  return {monotonic_now_ns,
          [](int signal_fd, std::int64_t deadline_ns) { wait_for_signal(signal_fd, deadline_ns); }};
}

std::unique_ptr<CommandProcessor> make_user_shell(SignalPipe& signals, GraceClock grace_clock) {
  return std::make_unique<UserShell>(shell_path_from_setting(std::getenv("SHELL")), signals,
                                     std::move(grace_clock));
}

}  // namespace rodev
