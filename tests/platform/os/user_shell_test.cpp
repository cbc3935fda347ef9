// Starting the user's shell: which program, with which arguments and signals, and the
// failures it reports; following it when it stops, and ending it when the program must end.
// The "shells" here are small scripts.
#include "platform/os/user_shell.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/os/signal_pipe.h"
#include "platform/terminal.h"

// The races the clock must survive, each made certain in the clock's process by a waitpid
// slowed or interrupted at the worst moment (a test's own waits pass through unchanged).
enum class WaitRace {
  none,
  shell_ends_while_looked_at,  // the shell ends just after it was seen running
  signal_as_shell_ends,        // SIGINT comes just as the shell is seen to have ended
};
WaitRace wait_race = WaitRace::none;

extern "C" pid_t waitpid(pid_t pid, int* status, int options) {
  using RealWaitpid = pid_t (*)(pid_t, int*, int);
  static const auto real = reinterpret_cast<RealWaitpid>(::dlsym(RTLD_NEXT, "waitpid"));
  const pid_t changed = real(pid, status, options);
  if ((options & WNOHANG) != 0) {
    if (wait_race == WaitRace::shell_ends_while_looked_at && changed == 0) ::usleep(300'000);
    if (wait_race == WaitRace::signal_as_shell_ends && changed == pid && status != nullptr &&
        WIFEXITED(*status)) {
      ::raise(SIGINT);
    }
  }
  return changed;
}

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

// The signal pipe a shell run needs, open for the life of the test.
std::unique_ptr<SignalPipe> open_signals() {
  Result<std::unique_ptr<SignalPipe>> signals = SignalPipe::open();
  EXPECT_TRUE(signals.ok()) << signals.reason();
  return std::move(signals.value());
}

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
  ShellSetting setting(script);
  const std::unique_ptr<SignalPipe> signals = open_signals();
  struct sigaction before {};
  ::sigaction(SIGTTOU, nullptr, &before);
  const Result<Done> outcome = make_user_shell(*signals)->run_interactive_shell();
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
  ::sigaction(SIGTTOU, nullptr, &after);
  EXPECT_EQ(after.sa_handler, before.sa_handler);  // the clock's own disposition is back
}

// An executable that cannot be run reports why, through the exec failure, and nothing hangs.
TEST(UserShell, ExecFailureIsReported) {
  ScratchFolder scratch;
  const std::string broken = scratch.file("broken", "not a program\n", 0755);
  ShellSetting setting(broken);
  const std::unique_ptr<SignalPipe> signals = open_signals();
  const Result<Done> outcome = make_user_shell(*signals)->run_interactive_shell();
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
  const std::unique_ptr<SignalPipe> signals = open_signals();
  EXPECT_TRUE(make_user_shell(*signals)->run_interactive_shell().ok());
  EXPECT_EQ(::access(done.c_str(), F_OK), 0);
}

// What became of a child: its wait status, or nothing when it did not change in time.
std::optional<int> wait_status(pid_t child, double seconds, int flags = 0) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    if (::waitpid(child, &status, WNOHANG | flags) == child) return status;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return std::nullopt;
}

// Exit status of a clock child: the shell ended, could not start, or a signal ended the program.
constexpr int shell_ended = 0;
constexpr int shell_not_started = 3;
constexpr int ended_by_signal_base = 10;

// Forks a process that stands for the clock: placed by `place` (a group or a session of its
// own), it runs the shell SHELL names, with the hang-up's grace on `grace_clock` (made in
// the clock's process), and exits as the constants above say.
pid_t start_clock_process(const std::function<void()>& place,
                          const std::function<GraceClock()>& grace_clock = monotonic_grace_clock) {
  const pid_t child = ::fork();
  if (child != 0) return child;
  place();
  Result<std::unique_ptr<SignalPipe>> signals = SignalPipe::open();
  if (!signals) ::_exit(shell_not_started);
  try {
    const Result<Done> outcome =
        make_user_shell(*signals.value(), grace_clock())->run_interactive_shell();
    ::_exit(outcome ? shell_ended : shell_not_started);
  } catch (const ProgramEnding& ending) {
    ::_exit(ended_by_signal_base + ending.signal_number);
  }
}

// Ends a clock process left behind by a failed check, with its shell.
void end_clock_process(pid_t child) {
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
}

// A "shell" that stops itself as `suspend` does, then notes that it was continued.
std::string suspending_shell(const ScratchFolder& scratch, const std::string& note) {
  return scratch.file("suspending", "#!/bin/sh\nkill -STOP $$\necho continued > '" + note + "'\n",
                      0755);
}

// A clock that a job-control shell could continue stops when its shell stops, as a terminal
// stop does (SIGTSTP), leaves the shell stopped meanwhile, and continues the shell once it is
// continued itself.
TEST(UserShell, StopsWithTheShellAndContinuesIt) {
  ScratchFolder scratch;
  const std::string note = scratch.path() + "/note";
  ShellSetting setting(suspending_shell(scratch, note));
  // A group of its own under this process: the group is not orphaned.
  const pid_t clock = start_clock_process([] { ::setpgid(0, 0); });
  const std::optional<int> stopped = wait_status(clock, 5, WUNTRACED);
  ASSERT_TRUE(stopped.has_value()) << "the clock did not stop";
  if (!WIFSTOPPED(*stopped)) end_clock_process(clock);
  ASSERT_TRUE(WIFSTOPPED(*stopped)) << "the clock ended instead: " << *stopped;
  EXPECT_EQ(WSTOPSIG(*stopped), SIGTSTP);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(::access(note.c_str(), F_OK), -1) << "the shell went on while the clock was stopped";

  ::kill(clock, SIGCONT);
  const std::optional<int> ended = wait_status(clock, 5);
  if (!ended) end_clock_process(clock);
  ASSERT_TRUE(ended.has_value()) << "the clock did not go on with the shell";
  EXPECT_TRUE(WIFEXITED(*ended) && WEXITSTATUS(*ended) == shell_ended) << *ended;
  EXPECT_EQ(contents(note), "continued\n");
}

// A clock that nobody could continue (it leads its own session, as the pane's own command
// does) never stops: it continues the stopped shell at once.
TEST(UserShell, NobodyToContinueTheClockContinuesTheShellAtOnce) {
  ScratchFolder scratch;
  const std::string note = scratch.path() + "/note";
  ShellSetting setting(suspending_shell(scratch, note));
  const pid_t clock = start_clock_process([] { ::setsid(); });
  const std::optional<int> status = wait_status(clock, 5, WUNTRACED);
  if (!status || !WIFEXITED(*status)) end_clock_process(clock);
  ASSERT_TRUE(status.has_value()) << "the clock did not end";
  EXPECT_FALSE(WIFSTOPPED(*status)) << "the clock stopped";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == shell_ended) << *status;
  EXPECT_EQ(contents(note), "continued\n");
}

// A "shell" that writes its pid, ignores SIGTERM as an interactive shell does, and either
// notes a hangup and ends, or (`ignores_hangup`) ignores that too.
std::string lingering_shell(const ScratchFolder& scratch, bool ignores_hangup) {
  const std::string on_hangup =
      ignores_hangup ? "trap '' HUP\n"
                     : "trap 'echo hangup > \"" + scratch.path() + "/note\"; exit 0' HUP\n";
  return scratch.file("lingering",
                      "#!/bin/sh\ntrap '' TERM\n" + on_hangup + "echo $$ > '" + scratch.path() +
                          "/pid'\nwhile :; do sleep 0.05; done\n",
                      0755);
}

// The pid a lingering shell wrote, once it has.
pid_t shell_pid(const ScratchFolder& scratch) {
  for (int tries = 0; tries < 500; ++tries) {
    const std::string text = contents(scratch.path() + "/pid");
    if (!text.empty() && text.back() == '\n') return static_cast<pid_t>(std::stol(text));
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return 0;
}

// What came of a signal sent to a clock whose lingering shell was running.
struct SignalledRun {
  pid_t shell = 0;                   // 0: the shell never started
  std::optional<int> status;         // the clock's wait status; nothing: it went on
  std::chrono::milliseconds took{};  // from the signal to the clock's end
};

// Starts a clock with a lingering shell, sends it `signal_number` once the shell runs, and
// waits up to `seconds` for the clock to end.
SignalledRun signal_during_shell(
    const ScratchFolder& scratch, bool ignores_hangup, int signal_number, double seconds,
    const std::function<GraceClock()>& grace_clock = monotonic_grace_clock) {
  ShellSetting setting(lingering_shell(scratch, ignores_hangup));
  const pid_t clock = start_clock_process([] { ::setpgid(0, 0); }, grace_clock);
  SignalledRun run;
  run.shell = shell_pid(scratch);
  if (run.shell == 0) {
    end_clock_process(clock);
    return run;
  }
  const auto sent = std::chrono::steady_clock::now();
  ::kill(clock, signal_number);
  run.status = wait_status(clock, seconds);
  run.took = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - sent);
  if (!run.status) end_clock_process(clock);
  return run;
}

// Whether a wait status is the clock's end by `signal_number`.
bool ended_by(const std::optional<int>& status, int signal_number) {
  return status && WIFEXITED(*status) &&
         WEXITSTATUS(*status) == ended_by_signal_base + signal_number;
}

// The shell's end is never missed, however late it comes after the shell was seen running;
// and a signal that ends the program, come as the shell ends, still ends it.
TEST(UserShell, RacesWithTheShellsEnd) {
  struct RaceCase {
    WaitRace race;
    int clock_status;
  };
  const RaceCase cases[] = {{WaitRace::shell_ends_while_looked_at, shell_ended},
                            {WaitRace::signal_as_shell_ends, ended_by_signal_base + SIGINT}};
  for (const RaceCase& c : cases) {
    ScratchFolder scratch;
    ShellSetting setting(scratch.file("brief", "#!/bin/sh\nsleep 0.1\n", 0755));
    const WaitRace race = c.race;
    const pid_t clock = start_clock_process([race] {
      ::setpgid(0, 0);
      wait_race = race;
    });
    const std::optional<int> status = wait_status(clock, 5);
    if (!status) {
      end_clock_process(clock);
      ADD_FAILURE() << "race " << static_cast<int>(c.race) << ": the clock hung";
      continue;
    }
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == c.clock_status)
        << "race " << static_cast<int>(c.race) << ": " << *status;
  }
}

// A signal that ends the program, while the shell runs, hangs the shell up as a closed
// terminal would, and then ends the program by that signal, soon.
TEST(UserShell, EndingSignalHangsTheShellUp) {
  for (const int signal_number : {SIGTERM, SIGHUP, SIGQUIT, SIGUSR1}) {
    ScratchFolder scratch;
    const SignalledRun run = signal_during_shell(scratch, false, signal_number, 10);
    ASSERT_NE(run.shell, 0) << "signal " << signal_number << ": the shell did not start";
    ASSERT_TRUE(run.status.has_value()) << "signal " << signal_number << ": the clock went on";
    // The note shows the hangup came; the bound, generous for a loaded machine, that the clock
    // did not linger.
    EXPECT_LT(run.took.count(), 4000) << "signal " << signal_number;
    EXPECT_TRUE(ended_by(run.status, signal_number))
        << "signal " << signal_number << ": " << *run.status;
    EXPECT_EQ(contents(scratch.path() + "/note"), "hangup\n") << "signal " << signal_number;
    EXPECT_EQ(::kill(run.shell, 0), -1)
        << "signal " << signal_number << ": the shell is still there";
  }
}

// One wait of the hang-up's grace on a virtual clock: the deadline it was given and the
// virtual instant it returned at.
struct GraceWait {
  std::int64_t deadline_ns;
  std::int64_t reached_ns;
};

constexpr std::int64_t virtual_start_ns = 1000 * nanoseconds_per_second;
constexpr std::int64_t virtual_step_ns = nanoseconds_per_second / 4;

// A virtual clock for the grace that passes a quarter second at each wait (no later than the
// deadline), after a short real look at the signals so that a shell's end is still seen; it
// notes each wait in the file `log`, since it lives in the clock's process.
GraceClock stepping_clock(const std::string& log) {
  auto now = std::make_shared<std::int64_t>(virtual_start_ns);
  auto out = std::make_shared<std::ofstream>(log);
  return {[now] { return *now; },
          [now, out](int signal_fd, std::int64_t deadline_ns) {
            pollfd watched{signal_fd, POLLIN, 0};
            ::poll(&watched, 1, 10);
            *now = std::min(deadline_ns, *now + virtual_step_ns);
            *out << deadline_ns << ' ' << *now << std::endl;
          }};
}

std::vector<GraceWait> grace_waits(const std::string& log) {
  std::ifstream in(log);
  std::vector<GraceWait> waits;
  GraceWait wait{};
  while (in >> wait.deadline_ns >> wait.reached_ns) waits.push_back(wait);
  return waits;
}

// A shell that ignores the hangup too is killed once the grace is over on the clock it is
// measured on, and not before: every wait was for the same deadline, the grace after the
// hangup, and the last one reached it.
TEST(UserShell, ShellThatIgnoresTheHangupIsKilledAfterTheGrace) {
  ScratchFolder scratch;
  const std::string log = scratch.path() + "/grace";
  const SignalledRun run =
      signal_during_shell(scratch, true, SIGTERM, 10, [log] { return stepping_clock(log); });
  ASSERT_NE(run.shell, 0) << "the shell did not start";
  ASSERT_TRUE(run.status.has_value()) << "the clock went on";
  EXPECT_TRUE(ended_by(run.status, SIGTERM)) << *run.status;
  EXPECT_EQ(::kill(run.shell, 0), -1) << "the shell is still there";
  const std::vector<GraceWait> waits = grace_waits(log);
  ASSERT_EQ(waits.size(), static_cast<std::size_t>(hangup_grace_ns / virtual_step_ns));
  for (const GraceWait& wait : waits) {
    EXPECT_EQ(wait.deadline_ns, virtual_start_ns + hangup_grace_ns);
  }
  EXPECT_EQ(waits.back().reached_ns, virtual_start_ns + hangup_grace_ns);
}

}  // namespace
}  // namespace rodev::testing
