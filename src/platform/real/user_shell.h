// The user's interactive shell, run in the clock's terminal.
//
// The shell is the program SHELL names, or /bin/sh when SHELL is unset or names nothing
// executable. It is started with fork and exec as "<shell> -i", with no command text, in its
// own process group that owns the terminal while it runs, with the terminal as its standard
// input, output and error, and with every signal at its default. The clock waits for it with
// SIGINT and SIGQUIT ignored (they belong to the shell) and takes the terminal's foreground
// and modes back afterwards.
#pragma once

#include <memory>
#include <string>

#include "platform/command_processor.h"

namespace rodev {

// The shell to start for the value `shell_setting` of SHELL (may be null).
std::string shell_path_from_setting(const char* shell_setting);

// The shell SHELL names, started when run.
std::unique_ptr<CommandProcessor> make_user_shell();

}  // namespace rodev
