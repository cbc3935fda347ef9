#include "platform/os/quiet_stderr.h"

#include <fcntl.h>
#include <unistd.h>

namespace rodev {

QuietStderr::QuietStderr() {
  if (::isatty(STDERR_FILENO) != 1) return;
  saved_fd_ = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  silence();
}

QuietStderr::~QuietStderr() {
  restore();
  if (saved_fd_ >= 0) ::close(saved_fd_);
}

void QuietStderr::silence() {
  if (saved_fd_ < 0 || silenced_) return;
  const int null_fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null_fd < 0) return;
  ::dup2(null_fd, STDERR_FILENO);
  ::close(null_fd);
  silenced_ = true;
}

void QuietStderr::restore() {
  if (saved_fd_ < 0 || !silenced_) return;
  ::dup2(saved_fd_, STDERR_FILENO);
  silenced_ = false;
}

}  // namespace rodev
