#include "menu/choice_number.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace rodev {
namespace {

// The text without the characters the reading steps over.
std::string without_blanks(std::string_view text) {
  std::string kept;
  kept.reserve(text.size());
  for (char c : text) {
    if (c != ' ' && c != '\t' && c != '\n') kept += c;
  }
  return kept;
}

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// Value of `c` as a digit in `base` (8 or 16), or -1 when it is not one.
int digit_value(char c, int base) {
  int value = -1;
  if (c >= '0' && c <= '9') value = c - '0';
  if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
  if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
  return value < base ? value : -1;
}

// The whole number spelled by the digits of `base` at the start of `digits`.
double read_whole_number(std::string_view digits, int base) {
  double value = 0;
  for (char c : digits) {
    const int digit = digit_value(c, base);
    if (digit < 0) break;
    value = value * base + digit;
  }
  return value;
}

// Copies the run of digits at `position` into `out`; returns how many there were.
std::size_t copy_digits(std::string_view text, std::size_t& position, std::string& out) {
  const std::size_t start = position;
  while (position < text.size() && is_digit(text[position])) out += text[position++];
  return position - start;
}

// The power of ten of the leading digit of `number` (digits, a point, digits, and an
// exponent "e" with a sign and digits, or none), clamped far beyond what a double holds.
long decimal_magnitude(const std::string& number) {
  const std::size_t exponent_at = number.find('e');
  const std::string mantissa = number.substr(0, exponent_at);
  const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
  const std::size_t first_nonzero = mantissa.find_first_of("123456789");
  if (first_nonzero == std::string::npos) return 0;
  long magnitude = first_nonzero < point ? static_cast<long>(point - first_nonzero) - 1
                                         : -static_cast<long>(first_nonzero - point);
  if (exponent_at != std::string::npos) {
    long exponent = 0;
    const bool exponent_negative = number[exponent_at + 1] == '-';
    for (std::size_t i = exponent_at + 1; i < number.size(); ++i) {
      if (is_digit(number[i])) exponent = std::min(exponent * 10 + (number[i] - '0'), 100'000'000L);
    }
    magnitude += exponent_negative ? -exponent : exponent;
  }
  return magnitude;
}

// The decimal number at the start of `text`: sign, digits, point and digits, exponent.
double read_decimal_number(std::string_view text) {
  std::size_t position = 0;
  bool negative = false;
  if (position < text.size() && (text[position] == '+' || text[position] == '-')) {
    negative = text[position++] == '-';
  }
  std::string number;
  std::size_t digits = copy_digits(text, position, number);
  if (position < text.size() && text[position] == '.') {
    number += text[position++];
    digits += copy_digits(text, position, number);
  }
  if (digits == 0) return 0;
  // The exponent counts only when digits follow its letter and sign.
  if (position < text.size() && (text[position] == 'E' || text[position] == 'e' ||
                                 text[position] == 'D' || text[position] == 'd')) {
    std::size_t after = position + 1;
    std::string exponent = "e";
    if (after < text.size() && (text[after] == '+' || text[after] == '-'))
      exponent += text[after++];
    if (copy_digits(text, after, exponent) > 0) number += exponent;
  }
  double value = 0;
  const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
  if (result.ec == std::errc::result_out_of_range) {
    // Too small to hold reads as 0, too large as infinity: neither is a choice.
    value = decimal_magnitude(number) < 0 ? 0.0 : HUGE_VAL;
  }
  return negative ? -value : value;
}

}  // namespace

double read_choice_number(std::string_view text) {
  const std::string kept = without_blanks(text);
  const std::string_view rest(kept);
  if (rest.size() >= 2 && rest[0] == '&') {
    const char form = rest[1];
    if (form == 'H' || form == 'h') return read_whole_number(rest.substr(2), 16);
    if (form == 'O' || form == 'o') return read_whole_number(rest.substr(2), 8);
    if (is_digit(form)) return read_whole_number(rest.substr(1), 8);
    return 0;
  }
  return read_decimal_number(rest);
}

}  // namespace rodev
