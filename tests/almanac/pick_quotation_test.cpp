// The quotation pick: each draw selects the odd first entry of one pair, all pairs alike.
#include "almanac/pick_quotation.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "platform/sim/sim_platform.h"

namespace rodev {
namespace {

// Draws at the ends and in the middle of the range.
TEST(PickQuotation, DrawsNearTheEnds) {
  struct Case {
    float r;
    float entry;
  };
  const Case cases[] = {
      {0.0f, 1},
      {0.5f, 101},
      {std::nextafter(1.0f, 0.0f), 199},  // n = 200, stepped down to its pair
      {0.004999f, 1},                     // n = 1
      {0.0051f, 1},                       // n = 2, stepped down
      {0.0101f, 3},
      {0.995f, 199},
      {0.9949f, 199},  // n = 199
      {0.989f, 197},   // the split pair
  };
  for (const Case c : cases) {
    SimRandom random;
    random.scripted = {c.r, 0.75f};
    EXPECT_EQ(pick_quotation(random), c.entry) << "r = " << c.r;
    EXPECT_EQ(random.scripted.size(), 1u) << "one draw per pick";
  }
}

// Draws spread evenly over [0, 1) reach every pair equally often, always at an odd entry.
TEST(PickQuotation, EveryPairEquallyLikely) {
  std::array<int, 201> hits{};
  constexpr int draws = 100000;
  for (int k = 0; k < draws; ++k) {
    const float r = static_cast<float>((k + 0.5) / draws);
    const float entry = quotation_entry_for(r);
    ASSERT_EQ(entry, std::floor(entry));
    ASSERT_TRUE(entry >= 1 && entry <= 199) << r;
    ASSERT_EQ(static_cast<int>(entry) % 2, 1) << r;
    ++hits[static_cast<std::size_t>(entry)];
  }
  for (std::size_t entry = 1; entry <= 199; entry += 2) {
    EXPECT_EQ(hits[entry], draws / 100) << "pair at entry " << entry;
  }
}

}  // namespace
}  // namespace rodev
