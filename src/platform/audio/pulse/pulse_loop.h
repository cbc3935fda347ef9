// The main loop libpulse runs its connection on, as the device drives it: only ever from one
// thread at a time (the device's mutex sees to that), and only inside the device's own calls.
//
// libpulse's own loop wakes itself through a pipe whenever an event is switched on or off, in
// case another thread sleeps in its poll: a write and a read for most of the calls a sound
// makes, about half the system calls of a tick. Nobody ever sleeps in this loop while
// another thread changes it, so it keeps no such pipe.
#pragma once

#include <poll.h>
#include <pulse/mainloop-api.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace rodev {

class PulseLoop {
 public:
  PulseLoop();
  // Calls the destroy callback of every event still held.
  ~PulseLoop();
  PulseLoop(const PulseLoop&) = delete;
  PulseLoop& operator=(const PulseLoop&) = delete;

  // What libpulse is given to run on.
  pa_mainloop_api* api() { return &api_; }

  // One round: runs the deferred events switched on, if any; else waits at most `wait_ns`
  // (0: not at all) for a descriptor to be ready or a timer to fall due, then runs what is.
  // The number of callbacks run, or -1 when the poll failed.
  int run_once(std::int64_t wait_ns);

 private:
  // Forgets the events freed during the round, each after its destroy callback.
  void sweep();

  pa_mainloop_api api_{};
  // libpulse's event types, which it leaves to the loop to define.
  std::vector<std::unique_ptr<pa_io_event>> ios_;
  std::vector<std::unique_ptr<pa_time_event>> timers_;
  std::vector<std::unique_ptr<pa_defer_event>> deferred_;
  bool freed_any_ = false;
  std::vector<pollfd> polled_;  // one round's descriptors, kept to spare an allocation a round

  friend struct PulseLoopCalls;
};

}  // namespace rodev
