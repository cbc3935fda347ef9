#include "menu/time_date_forms.h"

#include "platform/calendar.h"

namespace rodev {
namespace {

// Walks a typed text from left to right.
struct Reader {
  std::string_view text;
  std::size_t position = 0;

  bool at_end() const { return position >= text.size(); }
  bool next_is_digit() const { return !at_end() && text[position] >= '0' && text[position] <= '9'; }

  // Reads up to `most` digits; nothing when not even one is there.
  std::optional<int> digits(int most, int* count = nullptr) {
    int value = 0;
    int read = 0;
    while (read < most && next_is_digit()) {
      value = value * 10 + (text[position++] - '0');
      ++read;
    }
    if (count != nullptr) *count = read;
    if (read == 0) return std::nullopt;
    return value;
  }

  // Steps over one of the two separator characters `a` and `b` if it is next.
  bool separator(char a, char b) {
    if (at_end() || (text[position] != a && text[position] != b)) return false;
    ++position;
    return true;
  }
};

}  // namespace

int year_from_two_digits(int two_digits) {
  // The hundred years from the first settable one: 80..99 and then 00..79.
  const int century = first_settable_year - first_settable_year % 100;
  return two_digits >= first_settable_year % 100 ? century + two_digits
                                                 : century + 100 + two_digits;
}

std::optional<TimeForm> read_time_form(std::string_view text) {
  Reader reader{text};
  TimeForm form;
  const auto hours = reader.digits(2);
  if (!hours) return std::nullopt;
  form.hours = *hours;
  if (reader.at_end()) return form;
  if (!reader.separator(':', '.')) return std::nullopt;
  if (reader.at_end()) return form;
  const auto minutes = reader.digits(2);
  if (!minutes) return std::nullopt;
  form.minutes = *minutes;
  if (reader.at_end()) return form;
  if (!reader.separator(':', '.')) return std::nullopt;
  if (reader.at_end()) return form;
  const auto seconds = reader.digits(2);
  if (!seconds) return std::nullopt;
  form.seconds = *seconds;
  return form;  // whatever follows the seconds is ignored
}

std::optional<DateForm> read_date_form(std::string_view text) {
  Reader reader{text};
  DateForm form;
  const auto month = reader.digits(2);
  if (!month || !reader.separator('/', '-')) return std::nullopt;
  const auto day = reader.digits(2);
  if (!day || !reader.separator('/', '-')) return std::nullopt;
  int year_digits = 0;
  const auto year = reader.digits(4, &year_digits);
  if (!year || year_digits == 3) return std::nullopt;
  if (year_digits <= 2) {
    if (!reader.at_end()) return std::nullopt;
    form.year = year_from_two_digits(*year);
  } else {
    form.year = *year;  // whatever follows the fourth digit is ignored
  }
  form.month = *month;
  form.day = *day;
  return form;
}

}  // namespace rodev
