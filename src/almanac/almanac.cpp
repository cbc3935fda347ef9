// The almanac arithmetic: calendar counts and a simple moon model in single precision.
//
// Every numbered step stores its value as binary32 (the `store` helper); the operations inside
// a step run in binary64 on the stored operands and on the constants at the widths below. The
// roundings of those stores are part of the result: they decide, for instance, on which days
// a declination band text appears, so no step may be merged with the next.
#include "almanac/almanac.h"

#include <cmath>
#include <cstddef>

#include "platform/calendar.h"

namespace rodev {
namespace {

// Constants used as binary32 values (widened exactly when they meet a binary64 operation).
constexpr float lunation_divisor = 29.525f;      // the day count is divided by this lunation
constexpr float lunation_days = 29.52f;          // turns the lunation fraction back into days
constexpr float phase_days = 3.69f;              // one eighth of 29.52
constexpr float sign_cycle_days = 27.1f;         // the moon's path through the signs
constexpr float sign_days = 2.258333444595337f;  // 27.1 / 12, nearest 2.2583333...
constexpr float month_divisor_offset = 2.3f;
// The age gained per hour of the day: the binary32 value nearest 0.042, widened.
constexpr double age_per_hour = static_cast<double>(0.042f);

static_assert(sign_days == static_cast<float>(27.1 / 12.0));

// Rounds a binary64 result to the binary32 value it is stored as.
float store(double value) {
  return static_cast<float>(value);
}

// The decimal number that the digits text[first..first+count) spell; 0 for a missing digit.
double number_in(std::string_view text, std::size_t first, std::size_t count) {
  double value = 0;
  for (std::size_t i = first; i < first + count && i < text.size(); ++i) {
    const char c = text[i];
    value = value * 10 + ((c >= '0' && c <= '9') ? c - '0' : 0);
  }
  return value;
}

// Fraction of `value` (stored), then that fraction times `days` (stored).
float fraction_times(float value, float days) {
  const float fraction = store(static_cast<double>(value) - std::floor(static_cast<double>(value)));
  return store(static_cast<double>(fraction) * days);
}

// The band text of a declination day, or nothing on the other days.
const char* band_text(float declination_day) {
  if (declination_day == 1) return "Moon Runs Low";
  if (declination_day == 7) return "Moon On Equator";
  if (declination_day == 14) return "Moon Rides High";
  if (declination_day == 21) return "Moon On Equator";
  return nullptr;
}

// Age, phase and (before the leap day) day of year from the day count of 1980 onwards.
void compute_moon(Almanac& almanac, float days_before_month, double hour) {
  const double year = almanac.year;
  const float yd = store(year * 365.0f - 722716.5f);
  const float ld = store(std::floor((year - 1980.0f) / 4.0f));
  const float d = store(((static_cast<double>(days_before_month) + yd) + almanac.day_of_month) +
                        (static_cast<double>(ld) - 1.0f));
  const float l = store(static_cast<double>(d) / lunation_divisor);
  float a = fraction_times(l, lunation_days);
  a = store((static_cast<double>(a) + hour * age_per_hour) + 0.5);
  const float p = store(static_cast<double>(a) + 1.0f);
  almanac.phase_index = store(std::floor(static_cast<double>(p) / phase_days));
  if (almanac.phase_index >= 8) almanac.phase_index = 0;
  almanac.day_of_year = store(static_cast<double>(days_before_month) + almanac.day_of_month);
  almanac.moon_age = store(static_cast<double>(a) - 0.5f);
  if (almanac.moon_age > 29.5f) almanac.moon_age = 0;
}

// Sign of the zodiac and declination band from the day count of 1992 onwards.
void compute_place(Almanac& almanac, float days_before_month) {
  const float y92 = store(static_cast<double>(almanac.year) - 1992.0);
  const float z =
      store((static_cast<double>(365.25f) * y92 + days_before_month) + almanac.day_of_month);
  const float s1 = store(static_cast<double>(z) / sign_cycle_days);
  const float s3 = fraction_times(s1, sign_cycle_days);
  almanac.sign_index = store(std::floor(static_cast<double>(s3) / sign_days));
  if (almanac.sign_index >= 12) almanac.sign_index = 0;
  const float e1 = store(static_cast<double>(z) - 3.0f);
  const float e2 = store(static_cast<double>(e1) / sign_cycle_days);
  const float e4 = fraction_times(e2, sign_cycle_days);
  const float e5 = store(std::floor(static_cast<double>(e4) + 0.5f));
  if (const char* text = band_text(e5)) almanac.declination_text = text;
}

}  // namespace

void compute_almanac(Almanac& almanac, const AlmanacTables& tables, std::string_view date_text,
                     std::string_view time_text) {
  float days_before_month = 0;
  almanac.day_of_month = store(number_in(date_text, 3, 2));
  almanac.year = store(number_in(date_text, date_text.size() >= 4 ? date_text.size() - 4 : 0, 4));
  almanac.month = store(number_in(date_text, 0, 2));
  for (int i = 1; i <= almanac.month - 1 && i <= 12; ++i) {
    days_before_month = store(
        static_cast<double>(tables.month_lengths[static_cast<std::size_t>(i)]) + days_before_month);
  }
  compute_moon(almanac, days_before_month, number_in(time_text, 0, 2));
  compute_place(almanac, days_before_month);
  // The leap day by the Gregorian rule, so that a clock whose machine runs past 2099 still
  // counts 2100 as a common year.
  if (is_leap_year(static_cast<int>(almanac.year)) && almanac.month > 2) {
    almanac.day_of_year = store(static_cast<double>(almanac.day_of_year) + 1.0f);
  }
  compute_weekday_count(almanac);
}

void compute_weekday_count(Almanac& almanac) {
  const double month = almanac.month;
  float c = store(((month * 31.0f - 31.0f) + almanac.day_of_month) +
                  365.0f * static_cast<double>(almanac.year));
  float v = 0;
  if (almanac.month > 2) {
    v = almanac.year;
    c = store(static_cast<double>(c) - std::floor(month / 2.5f + month_divisor_offset));
  } else {
    v = store(static_cast<double>(almanac.year) - 1.0f);
  }
  const double vd = v;
  almanac.weekday_count =
      store((std::floor(vd / 4.0f) - std::floor(std::floor(vd / 100.0f) * 0.75f + 0.75f)) + c);
}

}  // namespace rodev
