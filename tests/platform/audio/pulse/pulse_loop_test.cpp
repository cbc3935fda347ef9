// The loop libpulse runs on, driven as libpulse drives it: descriptors, timers on the wall
// clock and deferred events, made, switched and freed from inside one another's callbacks.
#include "platform/audio/pulse/pulse_loop.h"

#include <gtest/gtest.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <limits>

namespace rodev::testing {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

// What the callbacks saw.
struct Seen {
  int calls = 0;
  int destroyed = 0;
  pa_io_event_flags_t flags = PA_IO_EVENT_NULL;
  int fd = -1;
};

void io_seen(pa_mainloop_api*, pa_io_event*, int fd, pa_io_event_flags_t flags, void* data) {
  auto& seen = *static_cast<Seen*>(data);
  ++seen.calls;
  seen.flags = flags;
  seen.fd = fd;
}
void timer_seen(pa_mainloop_api*, pa_time_event*, const timeval*, void* data) {
  ++static_cast<Seen*>(data)->calls;
}
void deferred_seen(pa_mainloop_api*, pa_defer_event*, void* data) {
  ++static_cast<Seen*>(data)->calls;
}
template <typename Event>
void destroyed(pa_mainloop_api*, Event*, void* data) {
  ++static_cast<Seen*>(data)->destroyed;
}

timeval wall_clock_in(milliseconds from_now) {
  timeval now{};
  gettimeofday(&now, nullptr);
  const std::int64_t us = now.tv_usec + from_now.count() * 1000;
  return {now.tv_sec + static_cast<time_t>(us / 1'000'000),
          static_cast<suseconds_t>(us % 1'000'000)};
}

class Pipe {
 public:
  Pipe() {
    if (pipe(ends_) != 0) ADD_FAILURE() << "no pipe";
  }
  ~Pipe() {
    close(ends_[0]);
    close(ends_[1]);
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;
  int reader() const { return ends_[0]; }
  void put() {
    if (write(ends_[1], "x", 1) != 1) ADD_FAILURE() << "cannot write the pipe";
  }

 private:
  int ends_[2] = {-1, -1};
};

// A loop, a pipe to make a descriptor ready, and what the callbacks saw.
class PulseLoopTest : public ::testing::Test {
 protected:
  PulseLoop loop;
  pa_mainloop_api* api = loop.api();
  Pipe pipe;
  Seen seen;
};

TEST_F(PulseLoopTest, RunsADescriptorsCallbackOnlyWhileItIsReadyForWhatIsAsked) {
  pa_io_event* io = api->io_new(api, pipe.reader(), PA_IO_EVENT_INPUT, io_seen, &seen);

  EXPECT_EQ(loop.run_once(0), 0);
  pipe.put();
  EXPECT_EQ(loop.run_once(0), 1);
  EXPECT_EQ(seen.fd, pipe.reader());
  EXPECT_EQ(seen.flags, PA_IO_EVENT_INPUT);

  // Asked for nothing, a readable pipe is not a reason to call.
  api->io_enable(io, PA_IO_EVENT_NULL);
  EXPECT_EQ(loop.run_once(0), 0);
  api->io_enable(io, PA_IO_EVENT_INPUT);
  EXPECT_EQ(loop.run_once(0), 1);
  EXPECT_EQ(seen.calls, 2);

  api->io_set_destroy(io, destroyed<pa_io_event>);
  api->io_free(io);
  EXPECT_EQ(loop.run_once(0), 0);
  EXPECT_EQ(seen.destroyed, 1);
}

TEST_F(PulseLoopTest, AReadyDescriptorEndsTheWaitAndAnIdleOneWaitsItOut) {
  api->io_new(api, pipe.reader(), PA_IO_EVENT_INPUT, io_seen, &seen);

  auto start = steady_clock::now();
  EXPECT_EQ(loop.run_once(40'000'000), 0);
  EXPECT_GE(steady_clock::now() - start, milliseconds(35));

  pipe.put();
  start = steady_clock::now();
  EXPECT_EQ(loop.run_once(5'000'000'000), 1);
  EXPECT_LT(steady_clock::now() - start, milliseconds(2500));
}

TEST_F(PulseLoopTest, ATimerFallsDueAtItsWallClockTimeOnceUntilItIsSetAgain) {
  const timeval soon = wall_clock_in(milliseconds(30));
  pa_time_event* timer = api->time_new(api, &soon, timer_seen, &seen);

  EXPECT_EQ(loop.run_once(0), 0);
  // A long wait ends when the timer falls due, not when the wait is out.
  const auto start = steady_clock::now();
  EXPECT_EQ(loop.run_once(5'000'000'000), 1);
  const auto waited = steady_clock::now() - start;
  EXPECT_GE(waited, milliseconds(20));
  EXPECT_LT(waited, milliseconds(2500));
  EXPECT_EQ(loop.run_once(0), 0);

  const timeval past = wall_clock_in(milliseconds(-10));
  api->time_restart(timer, &past);
  EXPECT_EQ(loop.run_once(0), 1);
  api->time_restart(timer, &past);
  api->time_restart(timer, nullptr);
  EXPECT_EQ(loop.run_once(0), 0);
  // A moment further off than the clock's range is never, not at once.
  const timeval never{std::numeric_limits<time_t>::max() / 2, 0};
  api->time_restart(timer, &never);
  EXPECT_EQ(loop.run_once(0), 0);
  EXPECT_EQ(seen.calls, 2);
}

// libpulse switches its descriptors on and off from its timers' callbacks too.
struct SwitchingOff {
  pa_mainloop_api* api;
  pa_io_event* io = nullptr;
};

TEST_F(PulseLoopTest, ADescriptorSwitchedOffEarlierInTheRoundIsNotCalled) {
  SwitchingOff switching{api};
  switching.io = api->io_new(api, pipe.reader(), PA_IO_EVENT_INPUT, io_seen, &seen);
  const timeval past = wall_clock_in(milliseconds(-10));
  api->time_new(
      api, &past,
      [](pa_mainloop_api*, pa_time_event*, const timeval*, void* data) {
        auto& off = *static_cast<SwitchingOff*>(data);
        off.api->io_enable(off.io, PA_IO_EVENT_NULL);
      },
      &switching);
  pipe.put();
  EXPECT_EQ(loop.run_once(0), 1);
  EXPECT_EQ(seen.calls, 0);
}

TEST_F(PulseLoopTest, DeferredEventsRunEveryRoundWhileOnAndSpareTheWait) {
  pa_defer_event* deferred = api->defer_new(api, deferred_seen, &seen);

  const auto start = steady_clock::now();
  EXPECT_EQ(loop.run_once(5'000'000'000), 1);
  EXPECT_EQ(loop.run_once(5'000'000'000), 1);
  EXPECT_LT(steady_clock::now() - start, milliseconds(2500));
  api->defer_enable(deferred, 0);
  EXPECT_EQ(loop.run_once(0), 0);
  api->defer_enable(deferred, 1);
  EXPECT_EQ(loop.run_once(0), 1);
  EXPECT_EQ(seen.calls, 3);
}

// libpulse frees events from inside callbacks, its own and others': each freed event is
// called no more and destroyed once, and whatever is left is destroyed with the loop.
struct Freeing {
  pa_mainloop_api* api;
  pa_io_event* self = nullptr;
  pa_io_event* other = nullptr;
  pa_time_event* timer = nullptr;
  Seen seen;
};

void io_frees_itself_and_others(pa_mainloop_api*, pa_io_event*, int, pa_io_event_flags_t,
                                void* data) {
  auto& freeing = *static_cast<Freeing*>(data);
  ++freeing.seen.calls;
  freeing.api->io_free(freeing.self);
  freeing.api->io_free(freeing.other);
  freeing.api->time_free(freeing.timer);
}

TEST(PulseLoop, EventsFreedInCallbacksAreCalledNoMoreAndDestroyedOnce) {
  Seen other_seen;
  Seen timer_seen_;
  Seen kept_seen;
  Pipe pipe;
  Freeing freeing{};
  {
    PulseLoop loop;
    pa_mainloop_api* api = loop.api();
    freeing.api = api;
    freeing.self =
        api->io_new(api, pipe.reader(), PA_IO_EVENT_INPUT, io_frees_itself_and_others, &freeing);
    api->io_set_destroy(freeing.self, [](pa_mainloop_api*, pa_io_event*, void* data) {
      ++static_cast<Freeing*>(data)->seen.destroyed;
    });
    // The same descriptor, ready in the same round, after the one that frees it.
    freeing.other = api->io_new(api, pipe.reader(), PA_IO_EVENT_INPUT, io_seen, &other_seen);
    api->io_set_destroy(freeing.other, destroyed<pa_io_event>);
    const timeval past = wall_clock_in(milliseconds(-10));
    freeing.timer = api->time_new(api, &past, timer_seen, &timer_seen_);
    api->time_set_destroy(freeing.timer, destroyed<pa_time_event>);
    pa_defer_event* kept = api->defer_new(api, deferred_seen, &kept_seen);
    api->defer_set_destroy(kept, destroyed<pa_defer_event>);
    api->defer_enable(kept, 0);

    pipe.put();
    // The due timer runs before the descriptors; the first descriptor frees the rest.
    EXPECT_EQ(loop.run_once(0), 2);
    EXPECT_EQ(loop.run_once(0), 0);
    EXPECT_EQ(freeing.seen.destroyed, 1);
    EXPECT_EQ(other_seen.destroyed, 1);
    EXPECT_EQ(timer_seen_.destroyed, 1);
    EXPECT_EQ(kept_seen.destroyed, 0);
  }
  EXPECT_EQ(freeing.seen.calls, 1);
  EXPECT_EQ(other_seen.calls, 0);
  EXPECT_EQ(timer_seen_.calls, 1);
  EXPECT_EQ(kept_seen.destroyed, 1);
  EXPECT_EQ(freeing.seen.destroyed, 1);
}

}  // namespace
}  // namespace rodev::testing
