// Keeps the standard error stream off the screen while the clock owns the terminal.
//
// Libraries the clock loads (the audio system's above all) may print a warning on their own;
// on the terminal that would scribble over the face. While silenced, fd 2 points at
// /dev/null; `restore` gives the original back (for a shell run in the terminal, and at exit).
#pragma once

#include "platform/os/owned_fd.h"

namespace rodev {

class QuietStderr {
 public:
  QuietStderr();  // silences, when standard error is a terminal
  ~QuietStderr();
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

  void silence();
  void restore();

 private:
  OwnedFd saved_fd_;  // the original standard error; none when it was left alone
  bool silenced_ = false;
};

}  // namespace rodev
