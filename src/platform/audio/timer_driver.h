// The silent driver: the player ticks from the monotonic clock, on time, with no device.
//
// Tick k of a run falls k * 2048 / 1193180 s after the run's start, so the ticks never drift.
// They are run lazily: nobody hears this driver, so a tick only has to have run by the time
// someone looks. The program's thread runs the ticks due so far before it reads or changes
// the queue (`catch_up`); the driver's own thread keeps the ticks in real time only while the
// program waits on the player (`set_awaited`) or while a note ahead is to ring the terminal's
// bell, waking only at the ticks that change what those can see (twice an element), and
// sleeps on a condition variable otherwise. So the once-a-second tick costs this thread no
// wake-up at all. It always keeps the player's time, with a device or without (a device only
// places the sound), and alone when sound is off or in bell mode. A tick it comes to more than
// `late_tick_limit_ns` after its moment (the process was stopped or frozen) is passed unheard.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/audio_driver.h"
#include "platform/os/monotonic_clock.h"

namespace rodev {

// The clock the ticks fall on: its reading, and a sleep until an instant of it. The program's
// is the monotonic clock; a test may run the driver on a virtual one.
struct TickClock {
  std::function<std::int64_t()> now_ns;
  std::function<void(std::int64_t deadline_ns)> sleep_until;
};
TickClock monotonic_tick_clock();

class TimerAudioDriver final : public AudioDriver {
 public:
  explicit TimerAudioDriver(TickClock clock = monotonic_tick_clock());
  ~TimerAudioDriver() override;
  TimerAudioDriver(const TimerAudioDriver&) = delete;
  TimerAudioDriver& operator=(const TimerAudioDriver&) = delete;

  // Each element start whose bell is `level` or above calls `ring` on time (from this
  // driver's thread, with no lock held); `BellCue::none` rings nothing, as at first.
  void set_bells(BellCue level, std::function<void()> ring);

  void attach(TickedPlayer& player) override;
  void detach() override;
  // Starts a run whose first tick falls one player tick from now; nothing while one goes on.
  void player_started() override;
  // Returns once no tick runs and none will until the next start.
  void silence() override;
  void elements_queued() override;
  void catch_up() override;
  void set_awaited(bool awaited) override;

 private:
  void run();
  // Runs the ticks due by `now_ns`; returns how many bells they rang. With the lock held.
  int run_due_ticks(std::int64_t now_ns);
  // Whether the ticks must fall in real time now. With the lock held.
  bool keeps_time() const;
  std::int64_t tick_instant(std::int64_t tick) const;
  void ring(int bells);

  const TickClock clock_;
  std::mutex mutex_;
  std::condition_variable changed_;
  TickedPlayer* player_ = nullptr;
  bool ticking_ = false;
  bool stopping_ = false;
  bool awaited_ = false;
  BellCue bell_level_ = BellCue::none;
  std::function<void()> ring_;
  std::uint64_t run_ = 0;        // counts starts, so a sleep for an old run is not acted on
  std::int64_t origin_ns_ = 0;   // instant of the run's start on clock_
  std::int64_t ticks_done_ = 0;  // ticks of the run so far
  std::thread thread_;
};

}  // namespace rodev
