// How often the clock looks at the time zone again, on instants given by the test.
#include "platform/os/zone_follower.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace rodev::testing {
namespace {

constexpr std::int64_t ms = 1'000'000;

struct LookCase {
  const char* what;
  std::vector<std::int64_t> readings_ms;  // monotonic instants of the readings
  std::vector<std::int64_t> looks_ms;     // the readings that look again
};

class ZoneFollowerTest : public ::testing::TestWithParam<LookCase> {};

TEST_P(ZoneFollowerTest, LooksAtMostOnceInHalfASecond) {
  const LookCase& c = GetParam();
  std::int64_t now_ms = 0;
  std::vector<std::int64_t> looks;
  ZoneFollower follower([&] { looks.push_back(now_ms); });
  for (const std::int64_t reading : c.readings_ms) {
    now_ms = reading;
    follower.follow(reading * ms);
  }
  EXPECT_EQ(looks, c.looks_ms) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Readings, ZoneFollowerTest,
    ::testing::Values(
        LookCase{"the first reading always looks", {7}, {7}},
        LookCase{"polls a second apart each look", {0, 1000, 2003, 2999}, {0, 1000, 2003, 2999}},
        LookCase{"a repaint's reading and the poll's right after it share a look",
                 {0, 1000, 1002, 2000},
                 {0, 1000, 2000}},
        LookCase{"readings 100 ms apart look every half second",
                 {0, 100, 200, 300, 400, 500, 600, 700, 800, 900, 1000},
                 {0, 500, 1000}},
        LookCase{"half a second less a millisecond is too soon", {0, 499, 500}, {0, 500}}));

}  // namespace
}  // namespace rodev::testing
