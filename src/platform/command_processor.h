// The command processor: an interactive shell run in the clock's own terminal.
#pragma once

#include <string>

namespace rodev {

struct ShellOutcome {
  bool started = false;
  std::string failure;  // why it could not start, one line; empty when it started
};

class CommandProcessor {
 public:
  virtual ~CommandProcessor() = default;
  // Runs the user's interactive shell in the terminal and waits for it to end.
  // The caller has released the terminal before and reclaims it afterwards.
  virtual ShellOutcome run_interactive_shell() = 0;
};

}  // namespace rodev
