// The signals whose default action ends the process, and ending by one of them.
//
// They fall in two kinds. Those sent from outside (kill, a closed terminal, timers, limits)
// are forwarded through the signal pipe: the program's thread unwinds, which gives the
// terminal back whole, and then ends by the same signal. Those a fault raises (a crash) can
// strike anywhere, so their handlers only put the terminal's modes back (crash_restore.h).
// Either way a parent sees a death by that signal, as if the clock had no handler at all.
#pragma once

#include <vector>

namespace rodev {

// The signals sent from outside whose default action ends the process: SIGHUP, SIGINT,
// SIGTERM, SIGQUIT, SIGUSR1 and the rest, and every real-time signal.
const std::vector<int>& outside_ending_signals();

// Whether `signal_number` is one of outside_ending_signals().
bool ends_program(int signal_number);

// Ends the process by `signal_number` with its default action, also when it was ignored or
// blocked. Async-signal-safe.
[[noreturn]] void end_by_signal(int signal_number);

}  // namespace rodev
