// The terminal's descriptors made blocking while the clock owns them.
//
// A parent may leave the terminal's open file non-blocking (the flag belongs to the open file,
// shared by every process that has it). The terminal library then meets a terminal that
// stalls (a stopped terminal emulator, a full pseudo-terminal) with writes that fail at once,
// and tries them again as fast as it can, a core spent for nothing. Blocking, a write waits
// until the terminal takes it. The flags found are put back when the clock lets go.
#pragma once

#include <initializer_list>
#include <vector>

namespace rodev {

class BlockingDescriptors {
 public:
  // Clears O_NONBLOCK on each of `fds` that has it, remembering its flags.
  explicit BlockingDescriptors(std::initializer_list<int> fds);
  // Puts back the flags of those it changed.
  ~BlockingDescriptors();
  BlockingDescriptors(const BlockingDescriptors&) = delete;
  BlockingDescriptors& operator=(const BlockingDescriptors&) = delete;

 private:
  struct Found {
    int fd = -1;
    int flags = 0;
  };
  std::vector<Found> changed_;
};

}  // namespace rodev
