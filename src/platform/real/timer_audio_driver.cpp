/*
 * Ticks the attached player from a worker thread. A start records the origin and wakes the thread,
 * which works out the next deadline under the mutex, sleeps with it released, then locks again to
 * tick. The player advances with the mutex held, so calling back into the driver from there would
 * deadlock.
 */
#include "platform/real/timer_audio_driver.h"

#include <cerrno>
#include <ctime>

#include "platform/time_units.h"

namespace rodev {
namespace {

// A run that fell this far behind (a suspended machine) starts afresh instead of catching up.
constexpr std::int64_t resync_after_ns = nanoseconds_per_second;

}  // namespace

// thread_ is declared last, so the mutex and flags exist before run() uses them.
TimerAudioDriver::TimerAudioDriver() : thread_([this] { run(); }) {}

TimerAudioDriver::~TimerAudioDriver() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void TimerAudioDriver::attach(TickedPlayer& player) {
  std::lock_guard lock(mutex_);
  player_ = &player;
}

void TimerAudioDriver::detach() {
  std::lock_guard lock(mutex_);
  player_ = nullptr;
  ticking_ = false;
}

void TimerAudioDriver::player_started() {
  {
    std::lock_guard lock(mutex_);
    if (ticking_) return;
    ticking_ = true;
    ++run_;
    origin_ns_ = monotonic_now_ns();
    ticks_done_ = 0;
  }
  changed_.notify_all();
}

// Taking the mutex waits out a tick in progress; a thread still asleep finds ticking_ false and
// does nothing.
void TimerAudioDriver::silence() {
  std::lock_guard lock(mutex_);
  ticking_ = false;
}

void TimerAudioDriver::tick_if_current(std::uint64_t run) {
  std::lock_guard lock(mutex_);
  if (!ticking_ || run != run_ || player_ == nullptr) return;
  ++ticks_done_;
  player_->advance_tick();
  if (!player_->running()) ticking_ = false;
}

void TimerAudioDriver::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || ticking_; });
    if (stopping_) return;
    const std::uint64_t run = run_;
    // Converting the whole count from the origin keeps rounding from adding up tick by tick.
    std::int64_t deadline = origin_ns_ + pit_to_ns((ticks_done_ + 1) * player_tick_pit);
    const std::int64_t now = monotonic_now_ns();
    if (now - deadline > resync_after_ns) {
      origin_ns_ = now - pit_to_ns(ticks_done_ * player_tick_pit);
      deadline = now;
    }
    lock.unlock();
    sleep_until_monotonic(deadline);
    tick_if_current(run);
    lock.lock();
  }
}

}  // namespace rodev
