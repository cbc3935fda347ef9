// The forms in which a new time and a new date may be typed.
#include "menu/time_date_forms.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace rodev {

// Checks read_time_form and read_date_form against tables that pair a typed text with the numbers
// it must give, or with std::nullopt when it must be refused. The functions are called directly,
// with no session or clock, so only the form of the text is judged. The PrintTo overloads make
// gtest show forms and texts readably in failure messages.
void PrintTo(const TimeForm& form, std::ostream* out) {
  *out << form.hours << ":" << form.minutes << ":" << form.seconds;
}
void PrintTo(const DateForm& form, std::ostream* out) {
  *out << form.year << "-" << form.month << "-" << form.day;
}

namespace {

// An empty form means the text must be refused.
struct TimeCase {
  std::string text;
  std::optional<TimeForm> form;
};

void PrintTo(const TimeCase& c, std::ostream* out) {
  *out << "\"" << c.text << "\"";
}

class TimeFormTest : public ::testing::TestWithParam<TimeCase> {};

// A time text reads as hours, minutes and seconds, or is refused.
TEST_P(TimeFormTest, ReadsOrRefuses) {
  // Comparing optionals covers both outcomes: two empty ones are equal, and an empty one never
  // equals a form.
  EXPECT_EQ(read_time_form(GetParam().text), GetParam().form)
      << "text: \"" << GetParam().text << "\"";
}

// Missing minutes and seconds count as 0, also after a final separator, so "14:" gives 14, 0, 0.
// Reading stops after two digits of seconds, which is why "14:30:155" gives 15 while "14:300" is
// refused. Empty text and a leading blank are refused, so a caller that accepts them must handle
// them before the call.
INSTANTIATE_TEST_SUITE_P(
    Texts, TimeFormTest,
    ::testing::Values(
        TimeCase{"9", TimeForm{9, 0, 0}}, TimeCase{"9:5", TimeForm{9, 5, 0}},
        TimeCase{"14.30.15", TimeForm{14, 30, 15}}, TimeCase{"14:30.15", TimeForm{14, 30, 15}},
        TimeCase{"14:30:15 pm", TimeForm{14, 30, 15}}, TimeCase{"14:30:155", TimeForm{14, 30, 15}},
        TimeCase{"14:", TimeForm{14, 0, 0}}, TimeCase{"14:30:", TimeForm{14, 30, 0}},
        TimeCase{"07:05:09", TimeForm{7, 5, 9}}, TimeCase{"0", TimeForm{0, 0, 0}},
        // the clock, not the form, decides that 25 o'clock does not exist
        TimeCase{"25:00:00", TimeForm{25, 0, 0}}, TimeCase{"99:99:99", TimeForm{99, 99, 99}},
        TimeCase{"14:30x", std::nullopt}, TimeCase{"14x", std::nullopt},
        TimeCase{"123", std::nullopt}, TimeCase{"14:300", std::nullopt},
        TimeCase{"14/30", std::nullopt}, TimeCase{":30", std::nullopt},
        TimeCase{"14::30", std::nullopt}, TimeCase{"14:30:x", std::nullopt},
        TimeCase{"x", std::nullopt}, TimeCase{" 9", std::nullopt}, TimeCase{"", std::nullopt}));

struct DateCase {
  std::string text;
  std::optional<DateForm> form;
};

void PrintTo(const DateCase& c, std::ostream* out) {
  *out << "\"" << c.text << "\"";
}

class DateFormTest : public ::testing::TestWithParam<DateCase> {};

// A date text reads as year, month and day, or is refused.
TEST_P(DateFormTest, ReadsOrRefuses) {
  EXPECT_EQ(read_date_form(GetParam().text), GetParam().form)
      << "text: \"" << GetParam().text << "\"";
}

// Texts are typed month first, while DateForm takes the year first. Short years split at 80: "80"
// gives 1980, "79" gives 2079 and "5" gives 2005, but three digits, as in "992", are refused.
// After a fourth year digit the rest is ignored, so "19925" gives 1992, whereas "92x" and "92 "
// are refused. Slash and dash may be mixed, a dot is no separator here, and the year cannot be
// left out.
INSTANTIATE_TEST_SUITE_P(
    Texts, DateFormTest,
    ::testing::Values(
        DateCase{"12/25/92", DateForm{1992, 12, 25}},
        DateCase{"12-25-1992", DateForm{1992, 12, 25}},
        DateCase{"12/25-1992", DateForm{1992, 12, 25}}, DateCase{"1/2/93", DateForm{1993, 1, 2}},
        DateCase{"12/25/05", DateForm{2005, 12, 25}}, DateCase{"12/25/5", DateForm{2005, 12, 25}},
        DateCase{"12/25/79", DateForm{2079, 12, 25}}, DateCase{"12/25/80", DateForm{1980, 12, 25}},
        DateCase{"12/25/00", DateForm{2000, 12, 25}}, DateCase{"12/25/99", DateForm{1999, 12, 25}},
        DateCase{"12/25/1992x", DateForm{1992, 12, 25}},
        DateCase{"12/25/19925", DateForm{1992, 12, 25}},
        // impossible dates have the form; the clock refuses them
        DateCase{"13/32/2024", DateForm{2024, 13, 32}},
        DateCase{"02/30/2024", DateForm{2024, 2, 30}}, DateCase{"12/25/992", std::nullopt},
        DateCase{"12/25", std::nullopt}, DateCase{"12/25/", std::nullopt},
        DateCase{"12/25/92x", std::nullopt}, DateCase{"12/25/92 ", std::nullopt},
        DateCase{"123/1/92", std::nullopt}, DateCase{"12/255/92", std::nullopt},
        DateCase{"12.25.92", std::nullopt}, DateCase{"12//92", std::nullopt},
        DateCase{"/25/92", std::nullopt}, DateCase{"", std::nullopt}));

}  // namespace
}  // namespace rodev
