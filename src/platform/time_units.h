// Time units of the clock: the 1193180 Hz timer that divides every duration the clock knows.
//
// A "pit unit" is 1/1193180 s. The player tick is 2048 of them (about 1.7164 ms), the
// system clock tick 65536 (about 54.925 ms, 18.2 a second). Monotonic instants elsewhere are
// nanoseconds; the conversions here round down so that a deadline never comes early by more
// than a nanosecond.
#pragma once

#include <cstdint>

namespace rodev {

// Products of nanoseconds and pit units outgrow 64 bits after a couple of hours.
__extension__ using wide_int = __int128;

inline constexpr std::int64_t pit_hz = 1193180;
inline constexpr std::int64_t player_tick_pit = 2048;
inline constexpr std::int64_t system_clock_tick_pit = 65536;
inline constexpr std::int64_t nanoseconds_per_second = 1'000'000'000;
inline constexpr std::int64_t nanoseconds_per_hundredth = 10'000'000;
inline constexpr std::int64_t nanoseconds_per_millisecond = 1'000'000;

// Nanoseconds in `pit` pit units, rounded down.
constexpr std::int64_t pit_to_ns(std::int64_t pit) {
  return static_cast<std::int64_t>(static_cast<wide_int>(pit) * nanoseconds_per_second / pit_hz);
}

// Whole pit units in `ns` nanoseconds, rounded down.
constexpr std::int64_t ns_to_pit(std::int64_t ns) {
  return static_cast<std::int64_t>(static_cast<wide_int>(ns) * pit_hz / nanoseconds_per_second);
}

}  // namespace rodev
