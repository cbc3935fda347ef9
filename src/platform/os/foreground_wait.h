// Waiting for the terminal's foreground.
//
// Only the terminal's foreground process group may set its modes or draw on it; any other
// would be stopped by SIGTTOU, and would have no business writing there anyway. So a clock
// started in a background group (`rodev-ezavu &`, or by `timeout` from a script, which gives
// its child a group of its own) or continued in one (`bg`) writes nothing and waits until its
// group is in the foreground (`fg`), or until a signal ends it.
#pragma once

#include "platform/os/signal_pipe.h"
#include "platform/terminal.h"

namespace rodev {

// Whether this process may draw on the terminal `fd`: its group is the terminal's foreground
// group, or the terminal is not the controlling terminal of this process's session (as after
// `setsid`), so that no foreground is there to respect. Async-signal-safe.
bool in_terminal_foreground(int fd);

// Blocks, writing nothing, until this process's group is the foreground group of the
// terminal `fd` (or the terminal is not the controlling one, as in_terminal_foreground says). A
// signal that ends the program ends the wait by ProgramEnding, as does a terminal that goes
// away (a hangup); SIGTSTP stops the process meanwhile.
void wait_for_foreground(int fd, SignalPipe& signals);

// How the program ends when its terminal goes away: as by SIGHUP, whether the hangup or the
// end of the terminal's input is seen first.
ProgramEnding terminal_hangup();

}  // namespace rodev
