#include "platform/os/real_random.h"

#include <cstring>

namespace rodev {

void RealRandom::seed(float seconds_since_midnight) {
  // The bit pattern, so that starts a fraction of a second apart draw different sequences.
  std::uint32_t bits;
  std::memcpy(&bits, &seconds_since_midnight, sizeof bits);
  generator_.seed(bits);
}

float RealRandom::next() {
  // The top 24 bits as a binary32 fraction: exact, evenly spread, and never 1.0 (a plain
  // conversion of a double in [0, 1) can round up to 1.0f).
  return static_cast<float>(generator_() >> 8) * 0x1.0p-24f;
}

}  // namespace rodev
