// The number format of write_number.
//
// The binary32 value is widened to binary64 (exactly) and its decimal expansion is taken in
// full, so the rounding to 7 significant digits looks at the true digits of the stored value:
// 0.1f is 0.100000001490116..., which gives ".1". A dropped first digit of 5 or more rounds
// up (half up, not half even). The digits are then placed in fixed form when they need at
// most 7 places on either side of the point, else as d.ddddddE+XX.
#include <charconv>
#include <cmath>
#include <string>

#include "screen/console.h"

namespace rodev {
namespace {

inline constexpr int significant_digits = 7;
inline constexpr int most_places = 7;

// Decimal digits (no trailing zeros, at least one) and the power of ten of the first one.
struct DecimalDigits {
  std::string digits;
  int exponent = 0;
};

// The exact decimal expansion of a positive finite value, rounded half up to 7 digits.
DecimalDigits rounded_digits(double magnitude) {
  // 120 digits after the first cover the longest exact expansion of a binary32 value.
  char buffer[160];
  const auto written =
      std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, 120);
  const std::string_view text(buffer, static_cast<std::size_t>(written.ptr - buffer));
  const std::size_t e_at = text.find('e');
  DecimalDigits result;
  result.exponent = std::stoi(std::string(text.substr(e_at + 1)));
  std::string all = std::string(1, text[0]) + std::string(text.substr(2, e_at - 2));
  std::string kept = all.substr(0, significant_digits);
  if (all[significant_digits] >= '5') {
    int i = significant_digits - 1;
    while (i >= 0 && kept[static_cast<std::size_t>(i)] == '9')
      kept[static_cast<std::size_t>(i--)] = '0';
    if (i < 0) {
      kept.insert(kept.begin(), '1');
      kept.pop_back();
      ++result.exponent;
    } else {
      ++kept[static_cast<std::size_t>(i)];
    }
  }
  kept.erase(kept.find_last_not_of('0') + 1);
  result.digits = kept;
  return result;
}

// The digits with the point in its place: zeros fill up to the point, none before it below 1.
std::string fixed_form(const DecimalDigits& d) {
  const int count = static_cast<int>(d.digits.size());
  if (d.exponent < 0)
    return "." + std::string(static_cast<std::size_t>(-d.exponent - 1), '0') + d.digits;
  const int before = d.exponent + 1;
  if (count <= before) return d.digits + std::string(static_cast<std::size_t>(before - count), '0');
  return d.digits.substr(0, static_cast<std::size_t>(before)) + "." +
         d.digits.substr(static_cast<std::size_t>(before));
}

// d.dddE+XX: the first digit, the rest after a point when there is a rest, a two-digit exponent.
std::string scientific_form(const DecimalDigits& d) {
  std::string text = d.digits.substr(0, 1);
  if (d.digits.size() > 1) text += "." + d.digits.substr(1);
  const int size = d.exponent < 0 ? -d.exponent : d.exponent;
  text += d.exponent < 0 ? "E-" : "E+";
  text += static_cast<char>('0' + size / 10);
  text += static_cast<char>('0' + size % 10);
  return text;
}

// The digits of a non-zero finite magnitude in fixed or scientific form.
std::string placed_digits(double magnitude) {
  const DecimalDigits d = rounded_digits(magnitude);
  const int places_before = d.exponent >= 0 ? d.exponent + 1 : 0;
  const int places_after = static_cast<int>(d.digits.size()) - 1 - d.exponent;
  if (places_before <= most_places && places_after <= most_places) return fixed_form(d);
  return scientific_form(d);
}

}  // namespace

std::string format_number(float value) {
  if (std::isnan(value)) return " NAN ";
  if (value == 0.0f) return " 0 ";  // also -0: zero has no sign
  const std::string sign = value < 0.0f ? "-" : " ";
  if (std::isinf(value)) return sign + "INF ";
  return sign + placed_digits(std::fabs(static_cast<double>(value))) + " ";
}

}  // namespace rodev
