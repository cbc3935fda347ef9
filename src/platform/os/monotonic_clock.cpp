/*
 * Reads and sleeps on CLOCK_MONOTONIC, with int64 nanoseconds converted to and from timespec at
 * the system calls.
 */
#include "platform/os/monotonic_clock.h"

#include <cerrno>

#include "platform/time_units.h"

namespace rodev {

std::int64_t monotonic_now_ns() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * nanoseconds_per_second + now.tv_nsec;
}

timespec timespec_from_ns(std::int64_t ns) {
  return timespec{static_cast<time_t>(ns / nanoseconds_per_second),
                  static_cast<long>(ns % nanoseconds_per_second)};
}

void sleep_until_monotonic(std::int64_t deadline_ns) {
  const timespec when = timespec_from_ns(deadline_ns);
  // The deadline is absolute, so a sleep cut short by a signal resumes with the same `when`.
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &when, nullptr) == EINTR) {
  }
}

}  // namespace rodev
