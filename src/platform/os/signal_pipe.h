// A self-pipe that turns signals and cross-thread wake-ups into something poll() can see.
//
// The handlers of every signal that ends the program from outside (signal_endings.h) and of
// SIGTSTP, SIGCONT, SIGWINCH and SIGCHLD only mark the signal as pending and write one byte;
// the program's thread reads the byte in its wait and does the real work (restoring the
// terminal, stopping, repainting, following the shell). `wake` writes a byte too, from any
// thread. A signal that was ignored when the pipe was made (as nohup leaves SIGHUP) stays
// ignored, except SIGCONT, SIGWINCH and SIGCHLD. The previous handlers come back when the pipe
// goes.
#pragma once

#include <csignal>
#include <memory>
#include <vector>

#include "platform/os/owned_fd.h"
#include "platform/result.h"

namespace rodev {

class SignalPipe {
 public:
  // Makes the pipe and installs the handlers; fails when no pipe can be made.
  static Result<std::unique_ptr<SignalPipe>> open();
  ~SignalPipe();
  SignalPipe(const SignalPipe&) = delete;
  SignalPipe& operator=(const SignalPipe&) = delete;

  int read_fd() const { return read_fd_.get(); }

  // Makes the next poll on read_fd() return. Safe from any thread and from a signal handler.
  void wake();

  // Empties the pipe and returns the signals that arrived since the last call, oldest first
  // by signal number.
  std::vector<int> take_pending();

  // Stops the process as the default SIGTSTP action would, and returns once it is continued.
  void stop_process();

 private:
  SignalPipe(int read_fd, int write_fd);
  void install(int signal_number);

  OwnedFd read_fd_;
  OwnedFd write_fd_;
  std::vector<std::pair<int, struct sigaction>> previous_;
};

}  // namespace rodev
