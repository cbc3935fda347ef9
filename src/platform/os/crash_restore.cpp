#include "platform/os/crash_restore.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "platform/os/foreground_wait.h"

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
  int file_flags = -1;  // of the terminal's open file, which the program makes blocking
  char reset_text[256] = {};
  volatile sig_atomic_t reset_length = 0;
  struct sigaction previous[NSIG] = {};
  // The handler's own stack, so that a stack overflow still reaches it (on the program's
  // thread; the handler needs little of it), and the one it replaced.
  alignas(16) char handler_stack[64 * 1024] = {};
  stack_t previous_stack{};
  bool stack_installed = false;
};
CrashRecord record;

// Whether the signal, once the handler returns, comes again by itself: a fault does, when
// its instruction runs again. One sent by kill, raise or abort (si_code <= 0) comes once; so
// does a trap (int3 or a single step goes on past the instruction) and a system call that a
// filter refused (the call simply fails).
bool comes_again(int signal_number, const siginfo_t* info) {
  if (info == nullptr || info->si_code <= 0) return false;
  return signal_number != SIGTRAP && signal_number != SIGSYS;
}

extern "C" void restore_then_crash(int signal_number, siginfo_t* info, void*) {
  const int saved_errno = errno;
  if (record.fd >= 0 && in_terminal_foreground(record.fd)) {
    [[maybe_unused]] const ssize_t written =
        ::write(record.fd, record.reset_text, static_cast<std::size_t>(record.reset_length));
    if (record.have_modes) ::tcsetattr(record.fd, TCSANOW, &record.modes);
    if (record.file_flags >= 0) ::fcntl(record.fd, F_SETFL, record.file_flags);
  }
  struct sigaction next = record.previous[signal_number];
  // The signal must still end the program: an ignored one would let a trap go on running.
  if ((next.sa_flags & SA_SIGINFO) == 0 && next.sa_handler == SIG_IGN) next.sa_handler = SIG_DFL;
  ::sigaction(signal_number, &next, nullptr);
  // Sent again, it arrives as this handler returns.
  if (!comes_again(signal_number, info)) ::raise(signal_number);
  errno = saved_errno;
}

}  // namespace

CrashRestore::CrashRestore(int fd) {
  record.fd = fd;
  record.have_modes = ::tcgetattr(fd, &record.modes) == 0;
  record.file_flags = ::fcntl(fd, F_GETFL);
  record.reset_length = 0;
  stack_t stack{};
  stack.ss_sp = record.handler_stack;
  stack.ss_size = sizeof record.handler_stack;
  record.stack_installed = ::sigaltstack(&stack, &record.previous_stack) == 0;
  for (int signal_number : crash_signals) {
    struct sigaction action {};
    action.sa_sigaction = restore_then_crash;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    ::sigaction(signal_number, &action, &record.previous[signal_number]);
  }
}

CrashRestore::~CrashRestore() {
  for (int signal_number : crash_signals) {
    ::sigaction(signal_number, &record.previous[signal_number], nullptr);
  }
  if (record.stack_installed) ::sigaltstack(&record.previous_stack, nullptr);
  record.stack_installed = false;
  record.fd = -1;
}

void CrashRestore::set_reset_text(std::string_view text) {
  // The fences keep the compiler from moving the copy across either length store: a crash in
  // the middle sees no text, never a half-written one.
  record.reset_length = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  const std::size_t length = std::min(text.size(), sizeof record.reset_text - 1);
  std::memcpy(record.reset_text, text.data(), length);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  record.reset_length = static_cast<sig_atomic_t>(length);
}

}  // namespace rodev
