#include "sound/music_timing.h"

#include <algorithm>
#include <cmath>

namespace rodev {

std::uint16_t tone_ticks_for_duration(float duration) {
  const double scaled = static_cast<double>(duration) * 22.0;
  // Negative, NaN and tiny durations all sound nothing.
  if (!(scaled >= 0.5)) return 0;
  const double units = std::min(std::floor(scaled + 0.5), 65535.0);
  const auto u = static_cast<std::int64_t>(units);
  return static_cast<std::uint16_t>(std::min<std::int64_t>(u + u / 2, 65535));
}

}  // namespace rodev
