// The tone generator rendered as samples: a square wave whose pitch comes from the 1193180 Hz
// timer, at any sample rate R.
//
// An integer phase accumulator keeps the pitch exact: it counts in 1/R pit units, a tone of
// f Hz has the timer's period of floor(1193180 / f) pit units, that is floor(1193180 / f) * R
// phase units, and each sample moves the phase on by 1193180, so the wave sounds at
// 1193180 / floor(1193180 / f) Hz exactly, however long it plays.
#pragma once

#include <cstddef>
#include <cstdint>

namespace rodev {

class SquareWave {
 public:
  explicit SquareWave(std::uint32_t sample_rate, std::int16_t amplitude = 3000);

  // Fills `count` samples with the tone `frequency_hz` (0: silence), going on from the wave's
  // phase while the pitch stays; a change of pitch starts a new cycle, as the timer reloads
  // its count.
  void render_tone(std::int16_t* samples, std::size_t count, unsigned frequency_hz);

 private:
  void set_frequency(unsigned frequency_hz);
  std::int16_t next_sample();

  std::uint32_t sample_rate_;
  std::int16_t amplitude_;
  std::uint64_t phase_ = 0;
  std::uint64_t period_ = 0;  // phase units of one cycle; 0: silent
  unsigned frequency_hz_ = 0;
};

}  // namespace rodev
