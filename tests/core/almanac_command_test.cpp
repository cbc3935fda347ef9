// The almanac printed without the full-screen clock: the panel's lines for a date and time,
// the defaults, and the refusals.
#include "core/almanac_command.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace rodev {
namespace {

const ClockReading now{"23:00:00", "01-04-1992", 82800.0f};

struct Printed {
  int status;
  std::string out;
  std::string err;
};

Printed run(const std::vector<std::string>& args) {
  std::ostringstream out;
  std::ostringstream err;
  const int status = run_almanac_command(args, now, out, err);
  return {status, out.str(), err.str()};
}

struct DateCase {
  std::vector<std::string> args;
  const char* printed;
};

// The heading and six lines as the panel shows them, trailing blanks dropped.
TEST(AlmanacCommand, PrintsThePanelLines) {
  const DateCase cases[] = {
      {{"01-10-1992"},
       "ALMANAC\nDay of Week: Friday\nDay of year:  10\nMoon Phase: Waxing Crescent\n"
       "Moon's Age:  5.8 days\nMoon's Place: AQUARIUS\nMoon On Equator\n"},
      {{"12-31-1992", "00:00:00"},
       "ALMANAC\nDay of Week: Thursday\nDay of year:  366\nMoon Phase: First Quarter\n"
       "Moon's Age:  6.5 days\nMoon's Place: PISCES\n\n"},
      {{"01-04-1992", "23:00:00"},
       "ALMANAC\nDay of Week: Saturday\nDay of year:  4\nMoon Phase: New\n"
       "Moon's Age:  0 days\nMoon's Place: SCORPIO\nMoon Runs Low\n"},
      {{"01-01-1992", "12:00:00"},
       "ALMANAC\nDay of Week: Wednesday\nDay of year:  1\nMoon Phase: Waning Crescent\n"
       "Moon's Age:  26.8 days\nMoon's Place: LIBRA\n\n"},
      // A fresh start: the day after a high-band day shows no band text.
      {{"01-18-1992"},
       "ALMANAC\nDay of Week: Saturday\nDay of year:  18\nMoon Phase: Full\n"
       "Moon's Age:  13.8 days\nMoon's Place: TAURUS\n\n"},
  };
  for (const DateCase& c : cases) {
    const Printed printed = run(c.args);
    EXPECT_EQ(printed.status, 0) << c.args[0];
    EXPECT_EQ(printed.out, c.printed) << c.args[0];
    EXPECT_EQ(printed.err, "") << c.args[0];
  }
}

// Only a date: the time is midnight; nothing at all: the clock's own date and time.
TEST(AlmanacCommand, DefaultsToMidnightAndThenToNow) {
  EXPECT_EQ(run({"01-04-1992"}).out, run({"01-04-1992", "00:00:00"}).out);
  EXPECT_NE(run({"01-04-1992"}).out, run({"01-04-1992", "23:00:00"}).out);
  EXPECT_EQ(run({}).out, run({"01-04-1992", "23:00:00"}).out);
  EXPECT_NE(run({}).out.find("Moon's Age:  0 days\n"), std::string::npos);
}

// Anything but a real date from 1980 to 2099 (and a real time) gets one line and status 2.
TEST(AlmanacCommand, RefusesOtherFormsWithOneLine) {
  const std::vector<std::vector<std::string>> refused = {
      {"12-31-1979"},
      {"01-01-2100"},
      {"02-30-1992"},
      {"02-29-1993"},
      {"02-29-2100"},
      {"04-31-2000"},
      {"13-01-1992"},
      {"00-10-1992"},
      {"01-00-1992"},
      {"1-10-1992"},
      {"01/10/1992"},
      {"01-10-92"},
      {"01-10-1992x"},
      {"ab-cd-efgh"},
      {""},
      {"01-10-1992", "24:00:00"},
      {"01-10-1992", "12:60:00"},
      {"01-10-1992", "12:00"},
      {"01-10-1992", "12:00:00", "extra"},
      {"01-10-1992", "1a:00:00"},
  };
  for (const auto& args : refused) {
    const Printed printed = run(args);
    const std::string shown = args.empty() ? "" : args[0] + (args.size() > 1 ? " " + args[1] : "");
    EXPECT_EQ(printed.status, 2) << shown;
    EXPECT_EQ(printed.out, "") << shown;
    ASSERT_FALSE(printed.err.empty()) << shown;
    EXPECT_EQ(printed.err.find('\n'), printed.err.size() - 1) << printed.err;
  }
}

// The ends of the range and the leap day of 2000 are accepted.
TEST(AlmanacCommand, AcceptsTheWholeRange) {
  for (const char* date : {"01-01-1980", "12-31-2099", "02-29-2000", "02-29-2096"}) {
    const Printed printed = run({date});
    EXPECT_EQ(printed.status, 0) << date;
    EXPECT_EQ(printed.err, "") << date << ": " << printed.err;
  }
  EXPECT_NE(run({"01-01-1980"}).out.find("Day of Week: Tuesday\n"), std::string::npos);
  EXPECT_NE(run({"12-31-2099"}).out.find("Day of Week: Thursday\n"), std::string::npos);
}

}  // namespace
}  // namespace rodev
