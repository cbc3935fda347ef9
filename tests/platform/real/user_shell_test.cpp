// Starting the user's shell: which program, with which arguments and signals, and the
// failures it reports. The "shells" here are small scripts that end at once.
#include "platform/real/user_shell.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace rodev::testing {
namespace {

// A scratch folder, removed with what it holds at the end of the test.
class ScratchFolder {
 public:
  ScratchFolder() {
    char name[] = "/tmp/rodev-shell-test-XXXXXX";
    path_ = ::mkdtemp(name);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }

  // Writes `content` to `name` with the permission bits `mode`; returns its path.
  std::string file(const std::string& name, const std::string& content, mode_t mode) const {
    const std::string file_path = path_ + "/" + name;
    std::ofstream(file_path) << content;
    ::chmod(file_path.c_str(), mode);
    return file_path;
  }

 private:
  std::string path_;
};

// Sets SHELL for the life of the test and puts the old value back.
class ShellSetting {
 public:
  explicit ShellSetting(const std::string& value) {
    if (const char* old = std::getenv("SHELL")) old_ = old;
    ::setenv("SHELL", value.c_str(), 1);
  }
  ~ShellSetting() {
    if (old_.empty())
      ::unsetenv("SHELL");
    else
      ::setenv("SHELL", old_.c_str(), 1);
  }

 private:
  std::string old_;
};

std::string contents(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// SHELL is used when it names an executable file, and /bin/sh otherwise.
TEST(UserShell, WhichShell) {
  ScratchFolder scratch;
  const std::string runnable = scratch.file("runnable", "#!/bin/sh\n", 0755);
  const std::string plain = scratch.file("plain", "#!/bin/sh\n", 0644);
  EXPECT_EQ(shell_path_from_setting(runnable.c_str()), runnable);
  EXPECT_EQ(shell_path_from_setting(nullptr), "/bin/sh");
  EXPECT_EQ(shell_path_from_setting(""), "/bin/sh");
  EXPECT_EQ(shell_path_from_setting(plain.c_str()), "/bin/sh");
  EXPECT_EQ(shell_path_from_setting(scratch.path().c_str()), "/bin/sh");  // a folder
  EXPECT_EQ(shell_path_from_setting((scratch.path() + "/missing").c_str()), "/bin/sh");
}

// Bits of the signals that the clock holds while the shell runs, in /proc's signal masks.
constexpr unsigned long long clock_held_signals = (1ull << (SIGINT - 1)) | (1ull << (SIGQUIT - 1)) |
                                                  (1ull << (SIGTTOU - 1)) | (1ull << (SIGUSR1 - 1));

// The shell gets its own name and "-i", and starts with no signal blocked and none of the
// signals the clock ignores while it waits still ignored. (The stand-in shell is a Python
// script: /bin/sh would clear its signal mask itself and hide a leak.)
TEST(UserShell, StartsInteractiveWithDefaultSignals) {
  ScratchFolder scratch;
  const std::string report = scratch.path() + "/report";
  const std::string script = scratch.file(
      "shell",
      "#!/usr/bin/env python3\n"
      "import sys\n"
      "masks = {l.split(':')[0]: int(l.split()[1], 16) for l in open('/proc/self/status')\n"
      "         if l.startswith(('SigBlk', 'SigIgn'))}\n"
      "open('" +
          report +
          "', 'w').write('%s|%s|%d|%d' % (sys.argv[0], ' '.join(sys.argv[1:]),\n"
          "                                  masks['SigBlk'], masks['SigIgn']))\n",
      0755);
  sigset_t blocked, old_mask;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGUSR1);
  ::sigprocmask(SIG_BLOCK, &blocked, &old_mask);  // the clock's own mask must not leak through
  struct sigaction before {};
  ::sigaction(SIGINT, nullptr, &before);

  ShellSetting setting(script);
  const Result<Done> outcome = make_user_shell()->run_interactive_shell();
  ::sigprocmask(SIG_SETMASK, &old_mask, nullptr);

  ASSERT_TRUE(outcome.ok()) << outcome.reason();
  std::istringstream fields(contents(report));
  std::string name, arguments, blocked_mask, ignored_mask;
  std::getline(fields, name, '|');
  std::getline(fields, arguments, '|');
  std::getline(fields, blocked_mask, '|');
  std::getline(fields, ignored_mask, '|');
  EXPECT_EQ(name, script);
  EXPECT_EQ(arguments, "-i");
  EXPECT_EQ(blocked_mask, "0");
  ASSERT_FALSE(ignored_mask.empty());
  EXPECT_EQ(std::stoull(ignored_mask) & clock_held_signals, 0u) << ignored_mask;
  struct sigaction after {};
  ::sigaction(SIGINT, nullptr, &after);
  EXPECT_EQ(after.sa_handler, before.sa_handler);  // the clock's own disposition is back
}

// An executable that cannot be run reports why, through the exec failure, and nothing hangs.
TEST(UserShell, ExecFailureIsReported) {
  ScratchFolder scratch;
  const std::string broken = scratch.file("broken", "not a program\n", 0755);
  ShellSetting setting(broken);
  const Result<Done> outcome = make_user_shell()->run_interactive_shell();
  EXPECT_FALSE(outcome.ok());
  EXPECT_NE(outcome.reason().find(broken), std::string::npos) << outcome.reason();
  EXPECT_NE(outcome.reason().find("Exec format error"), std::string::npos) << outcome.reason();
  EXPECT_EQ(outcome.reason().find('\n'), std::string::npos);
}

// The clock waits for the shell to end before it goes on.
TEST(UserShell, WaitsForTheShell) {
  ScratchFolder scratch;
  const std::string done = scratch.path() + "/done";
  const std::string script =
      scratch.file("slow", "#!/bin/sh\nsleep 0.3\ntouch '" + done + "'\n", 0755);
  ShellSetting setting(script);
  EXPECT_TRUE(make_user_shell()->run_interactive_shell().ok());
  EXPECT_EQ(::access(done.c_str(), F_OK), 0);
}

}  // namespace
}  // namespace rodev::testing
