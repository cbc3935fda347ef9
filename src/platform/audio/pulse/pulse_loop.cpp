#include "platform/audio/pulse/pulse_loop.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <iterator>

#include "platform/os/monotonic_clock.h"
#include "platform/time_units.h"

// libpulse declares its event types and leaves them to the loop that runs them. What each
// kind has: its callback, its destroy callback, and a mark once freed (it stays in place until
// the round's end, so that a callback may free any event, itself too).
namespace rodev {
template <typename Callback, typename Destroy>
struct LoopEvent {
  PulseLoop* loop = nullptr;
  Callback callback = nullptr;
  void* userdata = nullptr;
  Destroy destroy = nullptr;
  bool freed = false;
};
}  // namespace rodev

struct pa_io_event : rodev::LoopEvent<pa_io_event_cb_t, pa_io_event_destroy_cb_t> {
  int fd = -1;
  pa_io_event_flags_t events = PA_IO_EVENT_NULL;
};

struct pa_time_event : rodev::LoopEvent<pa_time_event_cb_t, pa_time_event_destroy_cb_t> {
  bool armed = false;
  std::int64_t due_ns = 0;  // monotonic
  timeval asked{};          // as libpulse gave it, handed back to its callback
};

struct pa_defer_event : rodev::LoopEvent<pa_defer_event_cb_t, pa_defer_event_destroy_cb_t> {
  bool enabled = true;
};

namespace rodev {

namespace {

short poll_events(pa_io_event_flags_t events) {
  return static_cast<short>(((events & PA_IO_EVENT_INPUT) != 0 ? POLLIN : 0) |
                            ((events & PA_IO_EVENT_OUTPUT) != 0 ? POLLOUT : 0) |
                            ((events & PA_IO_EVENT_HANGUP) != 0 ? POLLHUP : 0) |
                            ((events & PA_IO_EVENT_ERROR) != 0 ? POLLERR : 0));
}

pa_io_event_flags_t io_flags(short revents) {
  return static_cast<pa_io_event_flags_t>(((revents & POLLIN) != 0 ? PA_IO_EVENT_INPUT : 0) |
                                          ((revents & POLLOUT) != 0 ? PA_IO_EVENT_OUTPUT : 0) |
                                          ((revents & POLLHUP) != 0 ? PA_IO_EVENT_HANGUP : 0) |
                                          ((revents & POLLERR) != 0 ? PA_IO_EVENT_ERROR : 0));
}

// libpulse asks for its timers on the wall clock (as gettimeofday reads it) when the loop is
// not its own; they are kept on the monotonic clock, measured from now.
// A century either way stands for "never" and "long ago", and keeps the sums in range.
std::int64_t monotonic_due_ns(const timeval& wall) {
  constexpr std::int64_t century_s = 100LL * 366 * 24 * 3600;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  const std::int64_t seconds = std::clamp<std::int64_t>(
      static_cast<std::int64_t>(wall.tv_sec) - now.tv_sec, -century_s, century_s);
  const std::int64_t from_now_ns = seconds * nanoseconds_per_second +
                                   static_cast<std::int64_t>(wall.tv_usec) * 1000 - now.tv_nsec;
  return monotonic_now_ns() + from_now_ns;
}

void arm(pa_time_event* timer, const timeval* when) {
  timer->armed = when != nullptr;
  if (when == nullptr) return;
  timer->asked = *when;
  timer->due_ns = monotonic_due_ns(*when);
}

}  // namespace

// The table of calls libpulse makes into the loop.
struct PulseLoopCalls {
  template <typename Event>
  static Event* add(pa_mainloop_api* api, std::vector<std::unique_ptr<Event>> PulseLoop::*events,
                    decltype(Event::callback) callback, void* userdata) {
    PulseLoop& loop = *static_cast<PulseLoop*>(api->userdata);
    auto event = std::make_unique<Event>();
    event->loop = &loop;
    event->callback = callback;
    event->userdata = userdata;
    (loop.*events).push_back(std::move(event));
    return (loop.*events).back().get();
  }
  template <typename Event>
  static void free_event(Event* event) {
    event->freed = true;
    event->loop->freed_any_ = true;
  }
  template <typename Event>
  static void set_destroy(Event* event, decltype(Event::destroy) destroy) {
    event->destroy = destroy;
  }

  static pa_io_event* io_new(pa_mainloop_api* api, int fd, pa_io_event_flags_t events,
                             pa_io_event_cb_t callback, void* userdata) {
    pa_io_event* io = add(api, &PulseLoop::ios_, callback, userdata);
    io->fd = fd;
    io->events = events;
    return io;
  }
  static void io_enable(pa_io_event* io, pa_io_event_flags_t events) { io->events = events; }

  static pa_time_event* time_new(pa_mainloop_api* api, const timeval* when,
                                 pa_time_event_cb_t callback, void* userdata) {
    pa_time_event* timer = add(api, &PulseLoop::timers_, callback, userdata);
    arm(timer, when);
    return timer;
  }
  static void time_restart(pa_time_event* timer, const timeval* when) { arm(timer, when); }

  static pa_defer_event* defer_new(pa_mainloop_api* api, pa_defer_event_cb_t callback,
                                   void* userdata) {
    return add(api, &PulseLoop::deferred_, callback, userdata);
  }
  static void defer_enable(pa_defer_event* deferred, int enabled) {
    deferred->enabled = enabled != 0;
  }

  // Nobody runs this loop until it is told to quit.
  static void quit(pa_mainloop_api*, int) {}
};

PulseLoop::PulseLoop() {
  api_.userdata = this;
  api_.io_new = PulseLoopCalls::io_new;
  api_.io_enable = PulseLoopCalls::io_enable;
  api_.io_free = PulseLoopCalls::free_event<pa_io_event>;
  api_.io_set_destroy = PulseLoopCalls::set_destroy<pa_io_event>;
  api_.time_new = PulseLoopCalls::time_new;
  api_.time_restart = PulseLoopCalls::time_restart;
  api_.time_free = PulseLoopCalls::free_event<pa_time_event>;
  api_.time_set_destroy = PulseLoopCalls::set_destroy<pa_time_event>;
  api_.defer_new = PulseLoopCalls::defer_new;
  api_.defer_enable = PulseLoopCalls::defer_enable;
  api_.defer_free = PulseLoopCalls::free_event<pa_defer_event>;
  api_.defer_set_destroy = PulseLoopCalls::set_destroy<pa_defer_event>;
  api_.quit = PulseLoopCalls::quit;
}

PulseLoop::~PulseLoop() {
  for (auto& io : ios_) io->freed = true;
  for (auto& timer : timers_) timer->freed = true;
  for (auto& deferred : deferred_) deferred->freed = true;
  freed_any_ = true;
  sweep();
}

namespace {

// Calls the destroy callback of each freed event and drops it. A callback may free further
// events, which the next pass takes.
template <typename Event>
void sweep_freed(std::vector<std::unique_ptr<Event>>& events, pa_mainloop_api* api) {
  std::vector<std::unique_ptr<Event>> freed;
  auto kept = std::stable_partition(events.begin(), events.end(),
                                    [](const auto& event) { return !event->freed; });
  std::move(kept, events.end(), std::back_inserter(freed));
  events.erase(kept, events.end());
  for (auto& event : freed) {
    if (event->destroy != nullptr) event->destroy(api, event.get(), event->userdata);
  }
}

}  // namespace

void PulseLoop::sweep() {
  while (freed_any_) {
    freed_any_ = false;
    sweep_freed(ios_, &api_);
    sweep_freed(timers_, &api_);
    sweep_freed(deferred_, &api_);
  }
}

int PulseLoop::run_once(std::int64_t wait_ns) {
  int ran = 0;
  // Events made or freed by a callback are looked at from the next round on: each pass walks
  // the events that were there when it began, and a freed one stays in place until the sweep.
  const std::size_t deferred_count = deferred_.size();
  bool any_deferred = false;
  for (std::size_t i = 0; i < deferred_count; ++i) {
    pa_defer_event& deferred = *deferred_[i];
    if (deferred.freed || !deferred.enabled) continue;
    any_deferred = true;
    deferred.callback(&api_, &deferred, deferred.userdata);
    ++ran;
  }
  if (any_deferred) {
    sweep();
    return ran;
  }

  std::int64_t wait = std::max<std::int64_t>(0, wait_ns);
  const std::int64_t now = monotonic_now_ns();
  for (const auto& timer : timers_) {
    if (!timer->freed && timer->armed)
      wait = std::min(wait, std::max<std::int64_t>(0, timer->due_ns - now));
  }
  const std::size_t io_count = ios_.size();
  polled_.resize(io_count);
  for (std::size_t i = 0; i < io_count; ++i) {
    polled_[i] = {ios_[i]->freed ? -1 : ios_[i]->fd, poll_events(ios_[i]->events), 0};
  }
  const timespec timeout = timespec_from_ns(wait);
  const int ready = ppoll(polled_.data(), polled_.size(), &timeout, nullptr);
  if (ready < 0 && errno != EINTR) {
    sweep();
    return -1;
  }

  const std::size_t timer_count = timers_.size();
  const std::int64_t after = monotonic_now_ns();
  for (std::size_t i = 0; i < timer_count; ++i) {
    pa_time_event& timer = *timers_[i];
    if (timer.freed || !timer.armed || timer.due_ns > after) continue;
    timer.armed = false;
    const timeval asked = timer.asked;
    timer.callback(&api_, &timer, &asked, timer.userdata);
    ++ran;
  }
  for (std::size_t i = 0; ready > 0 && i < io_count; ++i) {
    pa_io_event& io = *ios_[i];
    // What a callback earlier in the round switched off is not reported.
    const short seen =
        static_cast<short>(polled_[i].revents & (poll_events(io.events) | POLLHUP | POLLERR));
    if (io.freed || seen == 0) continue;
    io.callback(&api_, &io, io.fd, io_flags(seen), io.userdata);
    ++ran;
  }
  sweep();
  return ran;
}

}  // namespace rodev
