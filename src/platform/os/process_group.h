// Whether anyone could continue a process group that stopped.
//
// A job-control shell continues the jobs it started; it can do so only for a group with a
// member whose parent is in another group of the same session. A group without one is
// orphaned (a session leader's, as with `tmux new rodev-ezavu` or `exec rodev-ezavu`, or one
// whose shell has no job control), and the kernel does not stop it on SIGTSTP.
#pragma once

#include <sys/types.h>

namespace rodev {

// Whether the process group `group` is orphaned, read from /proc; false when /proc cannot
// tell.
bool process_group_orphaned(pid_t group);

}  // namespace rodev
