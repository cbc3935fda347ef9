// The random source of a real run: a Mersenne Twister seeded from the time of day.
#pragma once

#include <random>

#include "platform/random_source.h"

namespace rodev {

class RealRandom final : public RandomSource {
 public:
  void seed(float seconds_since_midnight) override;
  float next() override;

 private:
  std::mt19937 generator_;
};

}  // namespace rodev
