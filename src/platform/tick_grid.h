// The 18.2 Hz tick grid that measures the console's waits.
//
// Ticks fall at whole multiples of 65536/1193180 s after the grid's origin (the program's
// start on the monotonic clock). A wait of n ticks ends at the n-th tick boundary after the
// moment it starts, so it lasts between n - 1 and n ticks.
#pragma once

#include <cstdint>

#include "platform/time_units.h"

namespace rodev {

// Ticks that a wait of `seconds` counts: 18 a second plus one every five seconds (rounded).
constexpr int wait_ticks_for_seconds(int seconds) {
  // round(n / 5): a whole n never lands on a half, so adding 2 before dividing is exact.
  return 18 * seconds + (seconds + 2) / 5;
}

// Monotonic instant (ns) at which a wait of `ticks` ticks that starts at `now_ns` ends.
constexpr std::int64_t tick_wait_deadline_ns(std::int64_t origin_ns, std::int64_t now_ns,
                                             int ticks) {
  const std::int64_t elapsed_pit = ns_to_pit(now_ns - origin_ns);
  const std::int64_t current_tick = elapsed_pit / system_clock_tick_pit;
  const std::int64_t end_tick = current_tick + ticks;
  // Round the boundary up to a whole nanosecond so the tick has really passed when the wait ends.
  const wide_int end_pit = static_cast<wide_int>(end_tick) * system_clock_tick_pit;
  const wide_int end_ns = (end_pit * nanoseconds_per_second + pit_hz - 1) / pit_hz;
  return origin_ns + static_cast<std::int64_t>(end_ns);
}

}  // namespace rodev
