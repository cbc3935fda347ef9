#include "platform/clock_texts.h"

#include <cstdio>
#include <ctime>

#include "platform/calendar.h"
#include "platform/time_units.h"

namespace rodev {
namespace {

// Splits ns since the epoch into whole seconds (rounded down) and the rest.
void split(std::int64_t realtime_ns, std::time_t& seconds, std::int64_t& rest_ns) {
  seconds = static_cast<std::time_t>(realtime_ns / nanoseconds_per_second);
  rest_ns = realtime_ns % nanoseconds_per_second;
  if (rest_ns < 0) {
    rest_ns += nanoseconds_per_second;
    --seconds;
  }
}

std::tm local_tm(std::time_t seconds) {
  std::tm parts{};
  localtime_r(&seconds, &parts);
  return parts;
}

std::optional<std::int64_t> make_local(std::tm wanted, std::int64_t hundredths) {
  if (!is_settable_year(wanted.tm_year + 1900)) return std::nullopt;
  std::tm normalised = wanted;
  normalised.tm_isdst = -1;
  const std::time_t seconds = std::mktime(&normalised);
  if (seconds == static_cast<std::time_t>(-1)) return std::nullopt;
  // mktime carries an impossible field (Feb 30, 25 o'clock) into the next one; refuse those.
  if (normalised.tm_year != wanted.tm_year || normalised.tm_mon != wanted.tm_mon ||
      normalised.tm_mday != wanted.tm_mday || normalised.tm_min != wanted.tm_min ||
      normalised.tm_sec != wanted.tm_sec) {
    return std::nullopt;
  }
  // An hour that a daylight-saving change skips moves by an hour; that is the zone's answer, keep
  // it.
  return static_cast<std::int64_t>(seconds) * nanoseconds_per_second +
         hundredths * nanoseconds_per_hundredth;
}

}  // namespace

ClockReading clock_reading_at(std::int64_t realtime_ns) {
  std::time_t seconds;
  std::int64_t rest_ns;
  split(realtime_ns, seconds, rest_ns);
  const std::tm parts = local_tm(seconds);
  // The instant is rounded before it is converted, so the reading is always a time the zone
  // has: in the last half second before a daylight-saving change it is the first second after
  // the change, never the old hour plus one.
  const bool rounds_up = rest_ns / nanoseconds_per_hundredth >= 50;
  const std::tm rounded = rounds_up ? local_tm(seconds + 1) : parts;
  // The one reading that stays on the old date: the last half second of a day reads 24:00:00.
  const bool day_ends = rounded.tm_mday != parts.tm_mday && rounded.tm_hour == 0 &&
                        rounded.tm_min == 0 && rounded.tm_sec == 0;
  const std::tm& date = day_ends ? parts : rounded;

  char time_text[32];
  std::snprintf(time_text, sizeof time_text, "%02d:%02d:%02d", day_ends ? 24 : rounded.tm_hour,
                rounded.tm_min, rounded.tm_sec);
  ClockReading reading;
  reading.time_text = time_text;
  reading.date_text = date_text_of({date.tm_year + 1900, date.tm_mon + 1, date.tm_mday});
  const double since_midnight = parts.tm_hour * 3600.0 + parts.tm_min * 60.0 + parts.tm_sec +
                                static_cast<double>(rest_ns) / nanoseconds_per_second;
  reading.seconds_since_midnight = static_cast<float>(since_midnight);
  return reading;
}

std::optional<std::int64_t> with_local_time(std::int64_t realtime_ns, int hours, int minutes,
                                            int seconds, int hundredths) {
  if (!is_time_of_day(hours, minutes, seconds) || hundredths < 0 || hundredths > 99) {
    return std::nullopt;
  }
  std::time_t now;
  std::int64_t rest_ns;
  split(realtime_ns, now, rest_ns);
  std::tm wanted = local_tm(now);
  wanted.tm_hour = hours;
  wanted.tm_min = minutes;
  wanted.tm_sec = seconds;
  return make_local(wanted, hundredths);
}

std::optional<std::int64_t> with_local_date(std::int64_t realtime_ns, int year, int month,
                                            int day) {
  if (!is_real_date({year, month, day})) return std::nullopt;
  std::time_t now;
  std::int64_t rest_ns;
  split(realtime_ns, now, rest_ns);
  std::tm wanted = local_tm(now);
  wanted.tm_year = year - 1900;
  wanted.tm_mon = month - 1;
  wanted.tm_mday = day;
  auto result = make_local(wanted, 0);
  if (!result) return result;
  return *result + rest_ns;
}

std::optional<std::int64_t> local_date_and_time(int year, int month, int day, int hours,
                                                int minutes, int seconds, int hundredths) {
  if (!is_real_date({year, month, day}) || !is_time_of_day(hours, minutes, seconds) ||
      hundredths < 0 || hundredths > 99) {
    return std::nullopt;
  }
  std::tm wanted{};
  wanted.tm_year = year - 1900;
  wanted.tm_mon = month - 1;
  wanted.tm_mday = day;
  wanted.tm_hour = hours;
  wanted.tm_min = minutes;
  wanted.tm_sec = seconds;
  return make_local(wanted, hundredths);
}

}  // namespace rodev
