/*
 * Lists the signals that end the program from outside, and raises a signal with its default action
 * in force. end_by_signal builds on raise_by_default, which borrows the disposition through a
 * SignalDisposition and unblocks the signal around the raise. If the process survives or is
 * continued, mask and disposition go back as they were.
 */
#include "platform/os/signal_endings.h"

#include <unistd.h>

#include <algorithm>
#include <csignal>

namespace rodev {

const std::vector<int>& outside_ending_signals() {
  static const std::vector<int> signals = [] {
    std::vector<int> list = {SIGHUP,  SIGINT,  SIGQUIT, SIGPIPE,   SIGALRM, SIGTERM, SIGUSR1,
                             SIGUSR2, SIGPOLL, SIGPROF, SIGVTALRM, SIGXCPU, SIGXFSZ, SIGPWR};
#ifdef SIGSTKFLT
    list.push_back(SIGSTKFLT);
#endif
    // SIGRTMIN and SIGRTMAX are values the C library gives at run time, so this range is filled by
    // a loop.
    for (int signal_number = SIGRTMIN; signal_number <= SIGRTMAX; ++signal_number) {
      list.push_back(signal_number);
    }
    return list;
  }();
  return signals;
}

bool ends_program(int signal_number) {
  const std::vector<int>& signals = outside_ending_signals();
  return std::find(signals.begin(), signals.end(), signal_number) != signals.end();
}

void end_by_signal(int signal_number) {
  raise_by_default(signal_number);
  // Only a signal whose default is not to end the process comes back here.
  ::_exit(128 + signal_number);
}

void raise_by_default(int signal_number) {
  // Declared first and so destroyed last: the old action returns only after the old mask is back.
  const SignalDisposition by_default(signal_number, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal_number);
  sigset_t before;
  ::pthread_sigmask(SIG_UNBLOCK, &only, &before);
  ::raise(signal_number);
  ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

SignalDisposition::SignalDisposition(int signal_number, void (*handler)(int))
    : signal_number_(signal_number) {
  struct sigaction wanted {};
  wanted.sa_handler = handler;
  sigemptyset(&wanted.sa_mask);
  ::sigaction(signal_number_, &wanted, &old_);
}

SignalDisposition::~SignalDisposition() {
  ::sigaction(signal_number_, &old_, nullptr);
}

}  // namespace rodev
