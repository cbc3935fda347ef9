// The silent driver: the player ticks from the monotonic clock, on time, with no device.
//
// Its thread sleeps on a condition variable while the player is idle and, while it runs,
// sleeps to the absolute instant of each tick (tick k at k * 2048 / 1193180 s after the start),
// so the ticks never drift. Used when sound is off, when there is no device, and as the
// fallback of the audio device driver.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "platform/audio_driver.h"
#include "platform/real/monotonic_clock.h"

namespace rodev {

class TimerAudioDriver final : public AudioDriver {
 public:
  TimerAudioDriver();
  ~TimerAudioDriver() override;
  TimerAudioDriver(const TimerAudioDriver&) = delete;
  TimerAudioDriver& operator=(const TimerAudioDriver&) = delete;

  void attach(TickedPlayer& player) override;
  void detach() override;
  void player_started() override;
  // Returns once no tick runs and none will until the next start.
  void silence() override;

 private:
  void run();
  // Runs the next tick of the run numbered `run`, unless a silence or a new start came first.
  void tick_if_current(std::uint64_t run);

  std::mutex mutex_;
  std::condition_variable changed_;
  TickedPlayer* player_ = nullptr;
  bool ticking_ = false;
  bool stopping_ = false;
  std::uint64_t run_ = 0;          // counts starts, so a sleep for an old run is not acted on
  std::int64_t origin_ns_ = 0;     // monotonic instant of the run's start
  std::int64_t ticks_done_ = 0;    // ticks of the run so far
  std::thread thread_;
};

}  // namespace rodev
