// A crash in a process that holds a terminal: the handler writes its reset text and puts the
// modes back, and the process still dies of the crash. Each crash runs in a child process on a
// pseudo-terminal of its own, as the leader of its session with that terminal as its own.
#include "platform/os/crash_restore.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace rodev::testing {
namespace {

// Real faults: a write to a page that may not be touched, and to a mapped file beyond its end;
// and abort(), which raises its signal.
void write_to_forbidden_page() {
  void* page = ::mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  *static_cast<volatile int*>(page) = 1;
}
void write_beyond_a_file() {
  std::FILE* empty = std::tmpfile();
  void* page = ::mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_SHARED, fileno(empty), 0);
  *static_cast<volatile int*>(page) = 1;
}
void call_abort() {
  std::abort();
}
// A recursion without end, which overflows the stack: the handler needs a stack of its own.
volatile int recursion_limit = 1 << 30;  // far beyond any stack; volatile, so it is obeyed
int recurse(int depth) {
  volatile char frame[1024];
  frame[0] = static_cast<char>(depth);
  return depth < recursion_limit ? recurse(depth + 1) + frame[0] : 0;
}
void overflow_the_stack() {
  const rlimit small_stack{1 << 20, 1 << 20};
  ::setrlimit(RLIMIT_STACK, &small_stack);
  recurse(0);
}
// A breakpoint: the trap goes on past the instruction, so it must not be taken for a fault
// that comes again.
void hit_a_breakpoint() {
#if defined(__x86_64__) || defined(__i386__)
  asm volatile("int3");
#elif defined(__aarch64__)
  asm volatile("brk #0");
#else
  ::raise(SIGTRAP);
#endif
}

struct CrashCase {
  const char* what;
  void (*crash)();
  int signal_number;
};

// In the child: the terminal `slave` as its own, the crash handlers armed, raw modes, then
// the crash.
[[noreturn]] void crash_on(int slave, void (*crash)()) {
  ::setsid();
  ::ioctl(slave, TIOCSCTTY, 0);
  const rlimit no_core{0, 0};
  ::setrlimit(RLIMIT_CORE, &no_core);
  CrashRestore restore(slave);
  restore.set_reset_text("<reset>");
  termios raw{};
  ::tcgetattr(slave, &raw);
  ::cfmakeraw(&raw);
  ::tcsetattr(slave, TCSANOW, &raw);
  crash();
  ::_exit(0);
}

// What the master side of the pseudo-terminal has received once `wanted` is among it, or
// after two seconds without it. The kernel hands what the child wrote over to the master side
// on its own time, so the text may arrive after the child's death has been reported.
std::string output_until(int master, const std::string& wanted) {
  std::string text;
  char buffer[256];
  while (text.find(wanted) == std::string::npos) {
    pollfd readable{master, POLLIN, 0};
    if (::poll(&readable, 1, 2000) <= 0) break;
    const ssize_t got = ::read(master, buffer, sizeof buffer);
    if (got <= 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
  }
  return text;
}

TEST(CrashRestore, ModesBackThenDeathByTheCrash) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_UNDEFINED__)
  GTEST_SKIP() << "the sanitizers take these crashes themselves";
#endif
  const CrashCase cases[] = {{"forbidden page", write_to_forbidden_page, SIGSEGV},
                             {"beyond a file", write_beyond_a_file, SIGBUS},
                             {"abort", call_abort, SIGABRT},
                             {"stack overflow", overflow_the_stack, SIGSEGV},
                             {"breakpoint", hit_a_breakpoint, SIGTRAP}};
  for (const CrashCase& c : cases) {
    int master = -1, slave = -1;
    ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    termios found{};
    ASSERT_EQ(::tcgetattr(slave, &found), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(master);
      crash_on(slave, c.crash);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child) << c.what;
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal_number)
        << c.what << ": status " << status;
    EXPECT_NE(output_until(master, "<reset>").find("<reset>"), std::string::npos) << c.what;
    termios after{};
    ASSERT_EQ(::tcgetattr(slave, &after), 0);
    EXPECT_EQ(after.c_lflag, found.c_lflag) << c.what;
    EXPECT_EQ(after.c_iflag, found.c_iflag) << c.what;
    EXPECT_EQ(after.c_oflag, found.c_oflag) << c.what;
    ::close(master);
    ::close(slave);
  }
}

}  // namespace
}  // namespace rodev::testing
