// The signals whose default action ends the process, ending by one of them, and taking a
// signal's default action for a while (to end or to stop as if the clock had no handler).
//
// They fall in two kinds. Those sent from outside (kill, a closed terminal, timers, limits)
// are forwarded through the signal pipe: the program's thread unwinds, which gives the
// terminal back whole, and then ends by the same signal. Those a fault raises (a crash) can
// strike anywhere, so their handlers only put the terminal's modes back (crash_restore.h).
// Either way a parent sees a death by that signal, as if the clock had no handler at all.
#pragma once

#include <csignal>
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

// Raises `signal_number` with its default action and unblocked, as if the program had no
// handler for it, then puts the action and the signal mask back. Returns only when the default
// action does not end the process: at once, or once continued after a stop. Async-signal-safe.
void raise_by_default(int signal_number);

// Sets one signal's disposition for the life of this object, then puts the old one back.
class SignalDisposition {
 public:
  SignalDisposition(int signal_number, void (*handler)(int));
  ~SignalDisposition();
  SignalDisposition(const SignalDisposition&) = delete;
  SignalDisposition& operator=(const SignalDisposition&) = delete;

 private:
  int signal_number_;
  struct sigaction old_ {};
};

}  // namespace rodev
