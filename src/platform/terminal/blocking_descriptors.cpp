#include "platform/terminal/blocking_descriptors.h"

#include <fcntl.h>

namespace rodev {

BlockingDescriptors::BlockingDescriptors(std::initializer_list<int> fds) {
  for (int fd : fds) {
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || (flags & O_NONBLOCK) == 0) continue;
    // stdin and stdout are often one open file: the first clearing covers both, and the
    // second finds nothing to do, so the flags are put back once, as they were.
    if (fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0) changed_.push_back({fd, flags});
  }
}

BlockingDescriptors::~BlockingDescriptors() {
  for (auto found = changed_.rbegin(); found != changed_.rend(); ++found) {
    fcntl(found->fd, F_SETFL, found->flags);
  }
}

}  // namespace rodev
