#include "platform/real/user_shell.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace rodev {
namespace {

constexpr const char* fallback_shell = "/bin/sh";

// A file descriptor owned for the life of this object.
class OwnedFd {
 public:
  explicit OwnedFd(int fd = -1) : fd_(fd) {}
  ~OwnedFd() { reset(); }
  OwnedFd(const OwnedFd&) = delete;
  OwnedFd& operator=(const OwnedFd&) = delete;
  int get() const { return fd_; }
  void reset(int fd = -1) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }

 private:
  int fd_;
};

// Sets one signal's disposition for the life of this object, then puts the old one back.
class SignalDisposition {
 public:
  SignalDisposition(int signal_number, void (*handler)(int)) : signal_number_(signal_number) {
    struct sigaction wanted {};
    wanted.sa_handler = handler;
    sigemptyset(&wanted.sa_mask);
    ::sigaction(signal_number_, &wanted, &old_);
  }
  ~SignalDisposition() { ::sigaction(signal_number_, &old_, nullptr); }
  SignalDisposition(const SignalDisposition&) = delete;
  SignalDisposition& operator=(const SignalDisposition&) = delete;

 private:
  int signal_number_;
  struct sigaction old_ {};
};

// The terminal the clock runs in and its state before the shell: the foreground process group
// and the modes, put back when this object ends (SIGTTOU is ignored meanwhile, because the
// clock is then outside the foreground group).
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
  ~TerminalOwnership() {
    if (own_group_) ::tcsetpgrp(fd_, *own_group_);
    if (have_modes_) ::tcsetattr(fd_, TCSADRAIN, &modes_);
  }
  TerminalOwnership(const TerminalOwnership&) = delete;
  TerminalOwnership& operator=(const TerminalOwnership&) = delete;

  // The terminal, or -1 when the clock has none.
  int fd() const { return fd_; }
  // The descriptor to give the foreground to, or -1 when the clock does not hold it.
  int handover_fd() const { return own_group_ ? fd_ : -1; }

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

class UserShell final : public CommandProcessor {
 public:
  explicit UserShell(std::string path) : path_(std::move(path)) {}

  Result<Done> run_interactive_shell() override {
    int pipe_fds[2];
    if (::pipe2(pipe_fds, O_CLOEXEC) != 0) return failed("cannot start the shell", errno);
    OwnedFd report_read(pipe_fds[0]);
    OwnedFd report_write(pipe_fds[1]);

    SignalDisposition ignore_ttou(SIGTTOU, SIG_IGN);
    SignalDisposition ignore_int(SIGINT, SIG_IGN);
    SignalDisposition ignore_quit(SIGQUIT, SIG_IGN);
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
    if (terminal.handover_fd() >= 0) ::tcsetpgrp(terminal.handover_fd(), child);
    report_write.reset();
    const std::optional<int> error = exec_failure(report_read.get());
    wait_for(child);
    if (error) return failed("cannot start " + path_, *error);
    return Done{};
  }

 private:
  static Failure failed(const std::string& what, int error) {
    return Failure{what + ": " + std::strerror(error)};
  }

  std::string path_;
};

}  // namespace

std::string shell_path_from_setting(const char* shell_setting) {
  if (shell_setting == nullptr || shell_setting[0] == '\0') return fallback_shell;
  struct stat file {};
  const bool runnable = ::stat(shell_setting, &file) == 0 && S_ISREG(file.st_mode) &&
                        ::access(shell_setting, X_OK) == 0;
  return runnable ? shell_setting : fallback_shell;
}

std::unique_ptr<CommandProcessor> make_user_shell() {
  return std::make_unique<UserShell>(shell_path_from_setting(std::getenv("SHELL")));
}

}  // namespace rodev
