// The reading of the menu's choice line as a number.
#include "menu/choice_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

namespace rodev {
namespace {

struct ChoiceCase {
  std::string text;
  double number;
};

void PrintTo(const ChoiceCase& c, std::ostream* out) {
  *out << "\"" << c.text << "\"";
}

class ChoiceNumberTest : public ::testing::TestWithParam<ChoiceCase> {};

// Every line reads as the number at its start, blanks anywhere skipped.
TEST_P(ChoiceNumberTest, ReadsTheNumberAtTheStart) {
  EXPECT_EQ(read_choice_number(GetParam().text), GetParam().number)
      << "text: \"" << GetParam().text << "\"";
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ChoiceNumberTest,
    ::testing::Values(
        // plain choices and blanks
        ChoiceCase{"3", 3}, ChoiceCase{" 3 ", 3}, ChoiceCase{"\t3\n", 3}, ChoiceCase{"3x", 3},
        ChoiceCase{"1 2", 12}, ChoiceCase{"1\t2\n3", 123}, ChoiceCase{"5 word", 5},
        ChoiceCase{"", 0}, ChoiceCase{"   ", 0}, ChoiceCase{"word", 0}, ChoiceCase{"x5", 0},
        // sign, point, exponent with E or D
        ChoiceCase{"2.0", 2}, ChoiceCase{"2e0", 2}, ChoiceCase{"2E0", 2}, ChoiceCase{"2d0", 2},
        ChoiceCase{"20D-1", 2}, ChoiceCase{"0.2e+1", 2}, ChoiceCase{".5", 0.5}, ChoiceCase{"5.", 5},
        ChoiceCase{"-3", -3}, ChoiceCase{"+4", 4}, ChoiceCase{"- 4", -4}, ChoiceCase{"2 e 1", 20},
        ChoiceCase{"2e", 2}, ChoiceCase{"2e+", 2}, ChoiceCase{"2ex", 2}, ChoiceCase{"1.5.5", 1.5},
        ChoiceCase{".", 0}, ChoiceCase{"-", 0}, ChoiceCase{"+.e1", 0}, ChoiceCase{"1e-400", 0},
        ChoiceCase{"0012", 12},
        // hexadecimal and octal whole numbers
        ChoiceCase{"&H5", 5}, ChoiceCase{"&h1f", 31}, ChoiceCase{"& H 1F", 31},
        ChoiceCase{"&HFFg", 255}, ChoiceCase{"&H", 0}, ChoiceCase{"&O17", 15},
        ChoiceCase{"&o17", 15}, ChoiceCase{"&17", 15}, ChoiceCase{"&18", 1}, ChoiceCase{"&O9", 0},
        ChoiceCase{"&5.5", 5}, ChoiceCase{"&", 0}, ChoiceCase{"&X5", 0}, ChoiceCase{"-&H5", 0},
        ChoiceCase{"&H5e1", 0x5e1}));

// A number too large to hold is no choice: it reads as an infinity of its sign, whether the
// size comes from the exponent or from the digits; one too small to hold reads as 0.
TEST(ChoiceNumber, OutOfRangeNumbers) {
  const std::string many_digits = "1" + std::string(400, '0');
  for (const std::string& huge :
       {std::string("1e400"), many_digits, many_digits + "e-10", std::string("0.001e312")}) {
    EXPECT_TRUE(std::isinf(read_choice_number(huge))) << huge;
    EXPECT_TRUE(std::isinf(read_choice_number("-" + huge)) && read_choice_number("-" + huge) < 0)
        << huge;
  }
  for (const std::string& tiny :
       {std::string("1e-400"), "0." + std::string(400, '0') + "1", many_digits + "e-800"}) {
    EXPECT_EQ(read_choice_number(tiny), 0) << tiny;
  }
}

}  // namespace
}  // namespace rodev
