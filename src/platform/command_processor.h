// The command processor: an interactive shell run in the clock's own terminal.
#pragma once

#include "platform/result.h"

namespace rodev {

class CommandProcessor {
 public:
  virtual ~CommandProcessor() = default;
  // Runs the user's interactive shell in the terminal and waits for it to end. Fails, with one
  // line saying why, when the shell could not be started.
  // The caller has released the terminal before and reclaims it afterwards.
  virtual Result<Done> run_interactive_shell() = 0;
};

}  // namespace rodev
