// The tone generator rendered as samples: a square wave whose pitch and timing come from the
// 1193180 Hz timer, advanced by whole player ticks, at any sample rate R.
//
// Two integer accumulators keep everything exact. The tick accumulator gains 1193180 per
// sample and runs one player tick each time it passes 2048 R, so after N samples exactly
// floor(N * 1193180 / (2048 R)) ticks have run, with no drift however long it plays. The phase
// accumulator counts in 1/R pit units: a tone of f Hz has the timer's period of
// floor(1193180 / f) pit units, that is floor(1193180 / f) * R phase units, and each sample
// moves the phase on by 1193180, so the wave sounds at 1193180 / floor(1193180 / f) Hz exactly.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/audio_driver.h"

namespace rodev {

class SquareWave {
 public:
  explicit SquareWave(std::uint32_t sample_rate, std::int16_t amplitude = 3000);

  // The player has started: the first tick falls one player tick after `silent_samples`
  // more samples (the device's lead, so every start is heard the same time after its call).
  // Does nothing while ticks already run.
  void start(std::uint64_t silent_samples = 0);
  // Silence now and no more ticks until the next `start`.
  void silence();
  bool ticking() const { return ticking_; }
  unsigned frequency_hz() const { return frequency_hz_; }

  // Fills `count` samples, running `player`'s ticks as they fall due.
  void render(std::int16_t* samples, std::size_t count, TickedPlayer& player);
  // Fills `count` samples with the tone `frequency_hz` (0: silence), without ticks: for a
  // driver that renders the queued elements ahead rather than ticking the player. A change
  // of pitch starts a new cycle, as in `render`.
  void render_tone(std::int16_t* samples, std::size_t count, unsigned frequency_hz);

 private:
  void set_frequency(unsigned frequency_hz);
  std::int16_t next_sample();

  std::uint32_t sample_rate_;
  std::int16_t amplitude_;
  std::uint64_t tick_threshold_;
  std::uint64_t tick_accumulator_ = 0;
  std::uint64_t samples_before_start_ = 0;
  std::uint64_t phase_ = 0;
  std::uint64_t period_ = 0;  // phase units of one cycle; 0: silent
  unsigned frequency_hz_ = 0;
  bool ticking_ = false;
};

}  // namespace rodev
