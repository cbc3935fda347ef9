/*
 * Swaps fd 2 between /dev/null and a saved duplicate, with silenced_ turning repeated calls into
 * no-ops.
 */
#include "platform/os/quiet_stderr.h"

#include <fcntl.h>
#include <unistd.h>

namespace rodev {

QuietStderr::QuietStderr() {
  if (::isatty(STDERR_FILENO) != 1) return;
  // Numbered 3 or higher, clear of the standard streams; if this fails, silence and restore do
  // nothing.
  saved_fd_.reset(::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3));
  silence();
}

QuietStderr::~QuietStderr() {
  restore();
}

void QuietStderr::silence() {
  if (!saved_fd_ || silenced_) return;
  const OwnedFd null_fd(::open("/dev/null", O_WRONLY | O_CLOEXEC));
  if (!null_fd) return;
  ::dup2(null_fd.get(), STDERR_FILENO);
  silenced_ = true;
}

void QuietStderr::restore() {
  if (!saved_fd_ || !silenced_) return;
  ::dup2(saved_fd_.get(), STDERR_FILENO);
  silenced_ = false;
}

}  // namespace rodev
