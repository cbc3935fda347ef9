// The fail-over between a real device and the silent timer, for any device.
//
// Two states. On the device: starts go to it. On the timer: the device would not open or has
// failed; the player ticks from the monotonic clock, on time and silent, taking over at the
// instant the device's held sound would have ended, so a tune keeps its length and order. A
// start on the timer opens a fresh device first when the last try is long enough ago: 10 s
// after a device that played, a minute while none ever has (no device at start); a device
// found dead at a start is replaced at once when its own opening is that long ago. A start is
// the only time it tries, so an idle clock never touches the device, and the sound comes back
// with the next tune or tick after a sound server restarts. The first try is at the first
// start, so a clock that never sounds never opens a device. Nothing is ever printed.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/real/audio_device.h"
#include "platform/real/timer_audio_driver.h"
#include "platform/time_units.h"

namespace rodev {

// How long the fail-over waits before trying a device again.
struct RetryIntervals {
  std::int64_t after_failure_ns = 10 * nanoseconds_per_second;  // after a device that played
  std::int64_t never_played_ns = 60 * nanoseconds_per_second;   // while none has played
};

class FailoverAudioDriver final : public AudioDriver {
 public:
  // Tries `open` at the first start, and again on later starts as the intervals allow.
  explicit FailoverAudioDriver(AudioDeviceOpener open, RetryIntervals retry = {});
  ~FailoverAudioDriver() override;
  FailoverAudioDriver(const FailoverAudioDriver&) = delete;
  FailoverAudioDriver& operator=(const FailoverAudioDriver&) = delete;

  void attach(TickedPlayer& player) override;
  void detach() override;
  void player_started() override;
  void silence() override;
  void elements_queued() override;
  void catch_up() override;
  void set_awaited(bool awaited) override;

  // Whether starts go to a device now (else to the timer).
  bool on_device() const;
  // The timer, for bells rung where no device plays.
  TimerAudioDriver& timer() { return timer_; }

 private:
  // With the lock held: opens a device; false (next try scheduled) when it would not.
  bool open_device(std::int64_t now_ns);
  // With the lock held: the earliest next try after a failure.
  void schedule_next_try();
  // With the lock held: hands a start to a device, opening one if it is time; whether it
  // ticks the player itself.
  bool start_on_device(std::int64_t now_ns);
  // From the device's thread.
  void device_failed(std::int64_t resume_at_ns, bool played);
  // With the lock held: a device that found its failure in a call is let go.
  void check_device();

  mutable std::mutex mutex_;
  AudioDeviceOpener open_;
  RetryIntervals retry_;
  TimerAudioDriver timer_;
  TickedPlayer* player_ = nullptr;
  std::unique_ptr<AudioDevice> device_;  // the device starts go to; null: on the timer
  std::unique_ptr<AudioDevice> failed_;  // let go on the program's thread, never its own
  bool played_ = false;                  // some device has played in this run
  std::int64_t last_try_ns_ = 0;         // when a device was last opened, or tried
  std::int64_t next_try_ns_ = 0;
};

}  // namespace rodev
