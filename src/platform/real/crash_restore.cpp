#include "platform/real/crash_restore.h"

#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>

namespace rodev {
namespace {

constexpr std::array<int, 7> crash_signals = {SIGSEGV, SIGBUS,  SIGFPE, SIGILL,
                                              SIGABRT, SIGTRAP, SIGSYS};

// What the handler needs, in static storage, written only while no handler is installed or
// before the text is used. One CrashRestore exists at a time (the terminal owns it).
struct CrashRecord {
  int fd = -1;
  bool have_modes = false;
  termios modes{};
  char reset_text[256] = {};
  volatile sig_atomic_t reset_length = 0;
  struct sigaction previous[NSIG] = {};
};
CrashRecord record;

// Whether this process's group owns the terminal (a plain ioctl, safe in a handler).
bool owns_terminal() {
  pid_t foreground = 0;
  return ::ioctl(record.fd, TIOCGPGRP, &foreground) == 0 && foreground == ::getpgrp();
}

extern "C" void restore_then_crash(int signal_number, siginfo_t* info, void*) {
  const int saved_errno = errno;
  if (record.fd >= 0 && owns_terminal()) {
    [[maybe_unused]] const ssize_t written =
        ::write(record.fd, record.reset_text, static_cast<std::size_t>(record.reset_length));
    if (record.have_modes) ::tcsetattr(record.fd, TCSANOW, &record.modes);
  }
  ::sigaction(signal_number, &record.previous[signal_number], nullptr);
  // A signal sent by kill, raise or abort comes once: send it again, to arrive as this handler
  // returns. A fault comes again by itself when its instruction runs again.
  if (info == nullptr || info->si_code <= 0) ::raise(signal_number);
  errno = saved_errno;
}

}  // namespace

CrashRestore::CrashRestore(int fd) {
  record.fd = fd;
  record.have_modes = ::tcgetattr(fd, &record.modes) == 0;
  record.reset_length = 0;
  for (int signal_number : crash_signals) {
    struct sigaction action {};
    action.sa_sigaction = restore_then_crash;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO;
    ::sigaction(signal_number, &action, &record.previous[signal_number]);
  }
}

CrashRestore::~CrashRestore() {
  for (int signal_number : crash_signals) {
    ::sigaction(signal_number, &record.previous[signal_number], nullptr);
  }
  record.fd = -1;
}

void CrashRestore::set_reset_text(std::string_view text) {
  record.reset_length = 0;
  const std::size_t length = std::min(text.size(), sizeof record.reset_text - 1);
  std::memcpy(record.reset_text, text.data(), length);
  record.reset_length = static_cast<sig_atomic_t>(length);
}

}  // namespace rodev
