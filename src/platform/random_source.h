// Random values spread evenly over [0, 1), seeded once.
#pragma once

namespace rodev {

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  virtual void seed(float seconds_since_midnight) = 0;
  // A binary32 value r with 0 <= r < 1; never 1.
  virtual float next() = 0;
};

}  // namespace rodev
