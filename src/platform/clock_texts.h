// Turning an instant on the real-time clock into the clock's texts, in the local time zone.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/system_clock.h"

namespace rodev {

// The reading for `realtime_ns` nanoseconds since the Unix epoch, in the zone TZ names.
ClockReading clock_reading_at(std::int64_t realtime_ns);

// The instant (ns since the epoch) that the local date and time name, or nothing when they do
// not make a real date and time, or the year is outside 1980 to 2099. `realtime_ns` supplies the
// part that is kept: the time of day for a new date, the date for a new time.
std::optional<std::int64_t> with_local_time(std::int64_t realtime_ns, int hours, int minutes,
                                            int seconds, int hundredths);
std::optional<std::int64_t> with_local_date(std::int64_t realtime_ns, int year, int month, int day);
// The instant of a whole new local date and time, whatever the date at `realtime_ns`.
std::optional<std::int64_t> local_date_and_time(int year, int month, int day, int hours,
                                                int minutes, int seconds, int hundredths);

}  // namespace rodev
