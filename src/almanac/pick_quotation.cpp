// The quotation pick: n = floor(r * 200) + 1, stepped down to the odd entry of its pair.
#include "almanac/pick_quotation.h"

#include <cmath>

namespace rodev {

float quotation_entry_for(float r) {
  float n = static_cast<float>(std::floor(static_cast<double>(r) * 200.0f) + 1.0f);
  const double half = static_cast<double>(n) / 2.0f;
  if (std::floor(half) == half) n = static_cast<float>(static_cast<double>(n) - 1.0f);
  return n;
}

float pick_quotation(RandomSource& random) {
  return quotation_entry_for(random.next());
}

}  // namespace rodev
