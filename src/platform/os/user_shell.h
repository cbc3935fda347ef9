// The user's interactive shell, run in the clock's terminal.
//
// The shell is the program SHELL names, or /bin/sh when SHELL is unset or names nothing
// executable. It is started with fork and exec as "<shell> -i", with no command text, in its
// own process group that owns the terminal while it runs, with the terminal as its standard
// input, output and error, and with every signal at its default. The terminal's keys reach
// the shell's group alone; the clock waits on the signal pipe and takes the terminal's
// foreground and modes back afterwards.
//
// When the shell stops, the clock stops with it as a terminal stop would, and continues it
// once continued itself (or at once, when nobody could continue the clock). A signal that
// ends the program ends the shell first, as a closed terminal would (see hang_up), and then
// surfaces as ProgramEnding, with the terminal in the modes the clock found.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/command_processor.h"
#include "platform/os/signal_pipe.h"
#include "platform/time_units.h"

namespace rodev {

// The shell to start for the value `shell_setting` of SHELL (may be null).
std::string shell_path_from_setting(const char* shell_setting);

// How long a shell told to hang up may take to end before it is killed.
constexpr std::int64_t hangup_grace_ns = 2 * nanoseconds_per_second;

// The clock the hang-up's grace is measured on: its reading, and a wait that returns once
// `signal_fd` is readable or the clock has reached `deadline_ns`. The program's is the
// monotonic clock; a test may pass the grace on a virtual one.
struct GraceClock {
  std::function<std::int64_t()> now_ns;
  std::function<void(int signal_fd, std::int64_t deadline_ns)> wait_until;
};
GraceClock monotonic_grace_clock();

// The shell SHELL names, started when run; `signals` are those the program receives.
std::unique_ptr<CommandProcessor> make_user_shell(SignalPipe& signals,
                                                  GraceClock grace_clock = monotonic_grace_clock());

}  // namespace rodev
