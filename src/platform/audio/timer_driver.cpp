#include "platform/audio/timer_driver.h"

#include "platform/time_units.h"

namespace rodev {

TickClock monotonic_tick_clock() {
  return {monotonic_now_ns, sleep_until_monotonic};
}

TimerAudioDriver::TimerAudioDriver(TickClock clock)
    : clock_(std::move(clock)), thread_([this] { run(); }) {}

TimerAudioDriver::~TimerAudioDriver() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void TimerAudioDriver::set_bells(BellCue level, std::function<void()> ring) {
  std::lock_guard lock(mutex_);
  bell_level_ = level;
  ring_ = std::move(ring);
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

// The thread is woken only when it has ticks to keep in time: a lone tick wakes nothing.
void TimerAudioDriver::player_started() {
  bool wake = false;
  {
    std::lock_guard lock(mutex_);
    if (ticking_) return;
    ticking_ = true;
    ++run_;
    origin_ns_ = clock_.now_ns();
    ticks_done_ = 0;
    wake = keeps_time();
  }
  if (wake) changed_.notify_all();
}

void TimerAudioDriver::elements_queued() {
  bool wake = false;
  {
    std::lock_guard lock(mutex_);
    wake = ticking_ && keeps_time();
  }
  if (wake) changed_.notify_all();
}

void TimerAudioDriver::silence() {
  std::lock_guard lock(mutex_);
  ticking_ = false;
}

void TimerAudioDriver::catch_up() {
  std::unique_lock lock(mutex_);
  const int bells = run_due_ticks(clock_.now_ns());
  lock.unlock();
  ring(bells);
}

void TimerAudioDriver::set_awaited(bool awaited) {
  {
    std::lock_guard lock(mutex_);
    awaited_ = awaited;
  }
  if (awaited) changed_.notify_all();
}

// Rounded up to a whole nanosecond, so that at this instant the tick is really due.
std::int64_t TimerAudioDriver::tick_instant(std::int64_t tick) const {
  const wide_int pit = static_cast<wide_int>(tick) * player_tick_pit;
  return origin_ns_ +
         static_cast<std::int64_t>((pit * nanoseconds_per_second + pit_hz - 1) / pit_hz);
}

int TimerAudioDriver::run_due_ticks(std::int64_t now_ns) {
  if (!ticking_ || player_ == nullptr || now_ns < origin_ns_) return 0;
  const std::int64_t due = ns_to_pit(now_ns - origin_ns_) / player_tick_pit;
  int bells = 0;
  while (ticking_ && ticks_done_ < due) {
    ++ticks_done_;
    // Far behind (the process was stopped or frozen), the ticks missed are run unheard: the
    // notes and bells they would have started are not sounded at once, and the tune goes on
    // from what is due now, at the moments it always had.
    if (now_ns - tick_instant(ticks_done_) <= late_tick_limit_ns) {
      player_->advance_tick();
    } else {
      player_->pass_tick();
    }
    const BellCue bell = player_->started_bell();
    if (bell_level_ != BellCue::none && bell >= bell_level_) ++bells;
    if (!player_->running()) ticking_ = false;
  }
  return bells;
}

bool TimerAudioDriver::keeps_time() const {
  if (awaited_) return true;
  return bell_level_ != BellCue::none && player_ != nullptr && player_->bell_ahead(bell_level_);
}

void TimerAudioDriver::ring(int bells) {
  for (; bells > 0 && ring_; --bells) ring_();
}

void TimerAudioDriver::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || (ticking_ && keeps_time()); });
    if (stopping_) return;
    const std::uint64_t run = run_;
    // The ticks between are run together when it comes: nothing shows in them.
    const unsigned step = player_ != nullptr ? player_->ticks_to_next_change() : 1;
    const std::int64_t deadline = tick_instant(ticks_done_ + step);
    lock.unlock();
    clock_.sleep_until(deadline);
    lock.lock();
    if (run != run_) continue;
    const int bells = run_due_ticks(clock_.now_ns());
    lock.unlock();
    ring(bells);
    lock.lock();
  }
}

}  // namespace rodev
