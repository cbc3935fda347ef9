// The fail-over between a real device and the silent timer, for any device.
//
// The timer always ticks the player, so its counters keep time whatever a device does; the
// device, while there is one, places the sound. Two states. On the device: starts and queued
// elements go to it as well. On the timer: the device would not open or has failed, and the
// clock is silent, on time. A start on the timer opens a fresh device first when the last try
// is long enough ago: 10 s after a device that played, a minute while none ever has (no device
// at start); a device found dead by a start is replaced within it when its own opening is that
// long ago. A start is the only time it tries, so an idle clock never touches the device (the
// first try is at the first start), and the sound comes back by itself with the next tune or
// tick after a sound server restarts. A device that hangs (an open or a write that the device
// gives up on after about half a second) counts as failed, under the same intervals. Nothing is
// ever printed.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/audio/audio_device.h"
#include "platform/audio/timer_driver.h"
#include "platform/time_units.h"

namespace rodev {

// How long the fail-over waits before trying a device again.
struct RetryIntervals {
  std::int64_t after_failure_ns = 10 * nanoseconds_per_second;  // after a device that played
  std::int64_t never_played_ns = 60 * nanoseconds_per_second;   // while none has played
};

class FailoverAudioDriver final : public AudioDriver {
 public:
  // `now_ns` reads the clock the retries are spaced on: the monotonic clock, or a test's own.
  explicit FailoverAudioDriver(AudioDeviceOpener open, RetryIntervals retry = {},
                               std::function<std::int64_t()> now_ns = monotonic_now_ns);
  FailoverAudioDriver(const FailoverAudioDriver&) = delete;
  FailoverAudioDriver& operator=(const FailoverAudioDriver&) = delete;

  void attach(TickedPlayer& player) override;
  void detach() override;
  void player_started() override;
  void elements_queued() override;
  void silence() override;
  void catch_up() override;
  void set_awaited(bool awaited) override;

  // Whether sound goes to a device now (else only the timer plays, silently).
  bool on_device() const;
  // The timer, for bells rung where no device plays.
  TimerAudioDriver& timer() { return timer_; }

 private:
  // With the lock held: opens a device; false (next try scheduled) when it would not.
  bool open_device(std::int64_t now_ns);
  // With the lock held: the earliest next try, from the last.
  void schedule_next_try();
  // With the lock held: lets go of a device that says it has failed.
  void check_device();
  // Makes `call` on the device, if there is one, and notes whether it failed meanwhile.
  void pass_to_device(void (AudioDevice::*call)());
  // With the lock held: hands a start to the device, opening one if it is time.
  void start_on_device(std::int64_t now_ns);

  mutable std::mutex mutex_;
  AudioDeviceOpener open_;
  RetryIntervals retry_;
  std::function<std::int64_t()> now_ns_;
  TimerAudioDriver timer_;
  TickedPlayer* player_ = nullptr;
  std::unique_ptr<AudioDevice> device_;  // the device sound goes to; null: the timer alone
  bool played_ = false;                  // some device has played in this run
  std::int64_t last_try_ns_ = 0;         // when a device was last opened, or tried
  std::int64_t next_try_ns_ = 0;
};

}  // namespace rodev
