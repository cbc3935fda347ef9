// Any text as the menu's choice line, read as a number and checked against a reading of its own.
//
// The reference reading: blanks, tabs and line feeds dropped; a text that starts with &H, &O or
// & and a digit is a whole number in hexadecimal or octal, compared exactly while its digits fit
// in 52 bits; any other text gives its longest start made only of digits, signs, points and the
// exponent letters to strtod (D written as e), which then reads the same grammar. Where strtod
// says the value is out of range, the choice must read as 0 (too small) or an infinity of the
// right sign (too large); everywhere else the two readings agree to the bit.
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "menu/choice_number.h"

namespace {

using rodev::fuzzing::require;

bool is_digit_in(char c, int base) {
  if (c >= '0' && c <= '9') return c - '0' < base;
  if (base != 16) return false;
  return (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The whole number after an ampersand form; nothing when its digits are too many to compare.
bool read_whole(std::string_view digits, int base, double& value) {
  std::string run;
  for (char c : digits) {
    if (!is_digit_in(c, base)) break;
    run += c;
  }
  const std::size_t most = base == 16 ? 13 : 17;
  if (run.size() > most) return false;
  value = run.empty() ? 0.0 : static_cast<double>(std::strtoull(run.c_str(), nullptr, base));
  return true;
}

void check_decimal(std::string_view kept, double read) {
  std::string start;
  for (char c : kept) {
    if (std::string_view("0123456789+-.eEdD").find(c) == std::string_view::npos) break;
    start += (c == 'd' || c == 'D') ? 'e' : c;
  }
  errno = 0;
  const double expected = std::strtod(start.c_str(), nullptr);
  if (errno != ERANGE) {
    require(std::memcmp(&expected, &read, sizeof read) == 0, "a decimal reads as strtod reads it");
    return;
  }
  if (std::fabs(expected) < 1.0) {
    require(read == 0.0 || read == expected, "a number too small to hold reads as 0");
  } else {
    require(std::isinf(read) && std::signbit(read) == std::signbit(expected),
            "a number too large to hold reads as an infinity");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const double read = rodev::read_choice_number(text);
  std::string kept;
  for (char c : text) {
    if (c != ' ' && c != '\t' && c != '\n') kept += c;
  }
  if (kept.size() >= 2 && kept[0] == '&') {
    const char form = kept[1];
    double expected = 0;
    bool comparable = true;
    if (form == 'H' || form == 'h')
      comparable = read_whole(std::string_view(kept).substr(2), 16, expected);
    else if (form == 'O' || form == 'o')
      comparable = read_whole(std::string_view(kept).substr(2), 8, expected);
    else if (form >= '0' && form <= '9')
      comparable = read_whole(std::string_view(kept).substr(1), 8, expected);
    if (comparable) require(read == expected, "an ampersand form reads as its whole number");
    require(read >= 0 && !std::isnan(read), "an ampersand form is never negative");
    return 0;
  }
  check_decimal(kept, read);
  return 0;
}
