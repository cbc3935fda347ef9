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

#include <memory>
#include <string>

#include "platform/command_processor.h"
#include "platform/os/signal_pipe.h"

namespace rodev {

// The shell to start for the value `shell_setting` of SHELL (may be null).
std::string shell_path_from_setting(const char* shell_setting);

// The shell SHELL names, started when run; `signals` are those the program receives.
std::unique_ptr<CommandProcessor> make_user_shell(SignalPipe& signals);

}  // namespace rodev
