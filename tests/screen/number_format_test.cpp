// The number format: sign place, 7 significant digits rounded half up on the true decimal
// digits of the binary32 value, fixed or E form, and a trailing blank.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "screen/console.h"
#include "screen/console_bench.h"

namespace rodev {
namespace {

struct FormatCase {
  float value;
  const char* written;
};

class NumberFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(NumberFormat, WritesTheValueAsTheFormatSays) {
  EXPECT_EQ(format_number(GetParam().value), GetParam().written) << "value " << GetParam().value;
}

INSTANTIATE_TEST_SUITE_P(
    Console, NumberFormat,
    ::testing::Values(
        // The examples of the format.
        FormatCase{5.0f, " 5 "}, FormatCase{12.3f, " 12.3 "}, FormatCase{365.0f, " 365 "},
        FormatCase{0.0f, " 0 "}, FormatCase{0.5f, " .5 "}, FormatCase{-3.0f, "-3 "},
        FormatCase{30.0f, " 30 "}, FormatCase{1000000.0f, " 1000000 "},
        FormatCase{12345678.0f, " 1.234568E+07 "}, FormatCase{29.5f, " 29.5 "},
        // Zero has no sign, negative or not.
        FormatCase{-0.0f, " 0 "}, FormatCase{-0.5f, "-.5 "},
        // The stored value's digits: 0.1f is 0.100000001..., 1.1f is 1.10000002...
        FormatCase{0.1f, " .1 "}, FormatCase{1.1f, " 1.1 "}, FormatCase{0.3f, " .3 "},
        FormatCase{123.4567f, " 123.4567 "}, FormatCase{0.99999994f, " .9999999 "},
        // Half up, not half even: 1234568.5 is exact in binary32.
        FormatCase{1234568.5f, " 1234569 "}, FormatCase{1234567.5f, " 1234568 "},
        // A carry through all the nines.
        FormatCase{9999.99951171875f, " 10000 "},
        // Zeros fill between the digits and the point.
        FormatCase{0.05f, " .05 "}, FormatCase{1e-7f, " .0000001 "}, FormatCase{100.0f, " 100 "},
        FormatCase{1234567.0f, " 1234567 "}, FormatCase{9999999.0f, " 9999999 "},
        // Too many places on one side: the E form, exponent in two digits.
        FormatCase{1e7f, " 1E+07 "}, FormatCase{1.5e-7f, " 1.5E-07 "},
        FormatCase{99999992.0f, " 9.999999E+07 "}, FormatCase{99999999.0f, " 1E+08 "},
        FormatCase{-1e10f, "-1E+10 "}, FormatCase{0.1234567e-3f, " 1.234567E-04 "},
        FormatCase{12.345678f, " 12.34568 "},
        FormatCase{std::numeric_limits<float>::max(), " 3.402823E+38 "},
        FormatCase{std::numeric_limits<float>::denorm_min(), " 1.401298E-45 "}));

// Values without digits still come out as a short item with a sign place and a blank.
TEST(NumberFormat, InfinityAndNanAreWrittenSafely) {
  const float inf = std::numeric_limits<float>::infinity();
  EXPECT_EQ(format_number(inf), " INF ");
  EXPECT_EQ(format_number(-inf), "-INF ");
  EXPECT_EQ(format_number(std::nanf("")), " NAN ");
}

// write_number applies the wrap-before rule to the whole formatted item.
TEST(NumberFormat, WriteNumberWrapsTheWholeItem) {
  testing::ConsoleBench bench;
  bench.console.move_cursor(4, 76);
  bench.console.write_number(29.5f, false);  // six characters, five places left
  EXPECT_EQ(bench.text_at(4, 76, 5), "     ");
  EXPECT_EQ(bench.text_at(5, 1, 7), " 29.5  ");
  EXPECT_EQ(bench.console.cursor_column(), 7);
  bench.console.write_number(-3.0f, true);
  EXPECT_EQ(bench.text_at(5, 7, 3), "-3 ");
  EXPECT_EQ(bench.console.cursor_row(), 6);
  EXPECT_EQ(bench.console.cursor_column(), 1);
}

}  // namespace
}  // namespace rodev
