// The machine's monotonic clock, which every wait and every sound deadline is measured on:
// a change of the wall clock moves none of them.
#pragma once

#include <cstdint>
#include <ctime>

namespace rodev {

// Now, in nanoseconds of CLOCK_MONOTONIC.
std::int64_t monotonic_now_ns();

// A span or instant of nanoseconds (not negative) as a timespec.
timespec timespec_from_ns(std::int64_t ns);

// Sleeps until the monotonic instant `deadline_ns`, whatever signals arrive meanwhile.
void sleep_until_monotonic(std::int64_t deadline_ns);

}  // namespace rodev
