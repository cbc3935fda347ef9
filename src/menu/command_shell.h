// Menu command 2: the user's shell in the clock's own terminal, until the user leaves it.
#pragma once

#include "platform/platform.h"
#include "screen/console.h"
#include "sound/tune_player.h"

namespace rodev {

// Shows the notice, stops any sound, hands the terminal to the shell and takes it back when
// the shell ends. A shell that cannot start is told in one line for a few seconds.
void run_command_shell(Console& console, TunePlayer& sound, Platform& platform);

}  // namespace rodev
