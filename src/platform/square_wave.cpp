/*
 * Turns a pitch into signed samples by stepping an integer phase. Phase and period outlive each
 * render_tone call, so a tone split across buffers joins without a jump.
 */
#include "platform/square_wave.h"

#include "platform/time_units.h"

namespace rodev {

SquareWave::SquareWave(std::uint32_t sample_rate, std::int16_t amplitude)
    : sample_rate_(sample_rate), amplitude_(amplitude) {}

void SquareWave::set_frequency(unsigned frequency_hz) {
  if (frequency_hz == frequency_hz_) return;
  frequency_hz_ = frequency_hz;
  phase_ = 0;
  if (frequency_hz == 0) {
    period_ = 0;
    return;
  }
  std::uint64_t divisor = static_cast<std::uint64_t>(pit_hz) / frequency_hz;
  // Above 1193180 Hz the division gives 0, and a zero period would mean silence.
  if (divisor == 0) divisor = 1;
  period_ = divisor * sample_rate_;
}

std::int16_t SquareWave::next_sample() {
  if (period_ == 0) return 0;
  const std::int16_t sample =
      2 * phase_ < period_ ? amplitude_ : static_cast<std::int16_t>(-amplitude_);
  // Keeping the remainder, not restarting at 0, stops rounding from building up.
  phase_ = (phase_ + static_cast<std::uint64_t>(pit_hz)) % period_;
  return sample;
}

void SquareWave::render_tone(std::int16_t* samples, std::size_t count, unsigned frequency_hz) {
  set_frequency(frequency_hz);
  for (std::size_t i = 0; i < count; ++i) samples[i] = next_sample();
}

}  // namespace rodev
