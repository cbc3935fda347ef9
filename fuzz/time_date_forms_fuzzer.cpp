// Any text as a typed time and as a typed date, checked against a reading by regular expression.
//
// The first byte picks the form (even: time, odd: date); the rest is the text. The expressions
// spell the two forms on their own: a time is one or two digits, then optionally a separator
// and one or two digits, twice, with anything after the seconds; a date is month and day of
// one or two digits with "/" or "-" after each, then a year of one or two digits that ends the
// text or of four digits followed by anything. Both readings must accept the same texts and
// give the same numbers, and every accepted number stays within what its digits allow.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <regex>
#include <string>

#include "fuzz_check.h"
#include "menu/time_date_forms.h"

namespace {

using rodev::fuzzing::require;

int number_of(const std::ssub_match& part) {
  return part.matched ? std::stoi(part.str()) : 0;
}

void check_time(const std::string& text) {
  static const std::regex form(
      R"(^(\d{1,2})(?:[:.](?:(\d{1,2})(?:[:.](?:(\d{1,2})[\s\S]*)?)?)?)?$)");
  const std::optional<rodev::TimeForm> read = rodev::read_time_form(text);
  std::smatch parts;
  const bool matches = std::regex_match(text, parts, form);
  require(read.has_value() == matches, "a time is accepted exactly when it has the form");
  if (!read) return;
  require(read->hours == number_of(parts[1]) && read->minutes == number_of(parts[2]) &&
              read->seconds == number_of(parts[3]),
          "a time reads as its digits");
  for (int part : {read->hours, read->minutes, read->seconds}) {
    require(part >= 0 && part <= 99, "each part of a time is 0..99");
  }
}

void check_date(const std::string& text) {
  static const std::regex form(R"(^(\d{1,2})[/-](\d{1,2})[/-](?:(\d{1,2})|(\d{4})[\s\S]*)$)");
  const std::optional<rodev::DateForm> read = rodev::read_date_form(text);
  std::smatch parts;
  const bool matches = std::regex_match(text, parts, form);
  require(read.has_value() == matches, "a date is accepted exactly when it has the form");
  if (!read) return;
  require(read->month == number_of(parts[1]) && read->day == number_of(parts[2]),
          "month and day read as their digits");
  require(read->month >= 0 && read->month <= 99 && read->day >= 0 && read->day <= 99,
          "month and day are 0..99");
  if (parts[3].matched) {
    const int two = number_of(parts[3]);
    require(read->year == (two >= 80 ? 1900 + two : 2000 + two), "a short year means 1980..2079");
    require(read->year >= 1980 && read->year <= 2079, "a short year is 1980..2079");
  } else {
    require(read->year == number_of(parts[4]), "a four-digit year is the year itself");
    require(read->year >= 0 && read->year <= 9999, "a four-digit year is 0..9999");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] % 2 == 0) {
    check_time(text);
  } else {
    check_date(text);
  }
  return 0;
}
