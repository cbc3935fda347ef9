// The declination text: set on band days, carried across the days between, emptied only
// from outside (a new time or date).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "almanac/almanac.h"
#include "almanac/almanac_tables.h"
#include "support/date_text.h"

namespace rodev {
namespace {

using namespace std::chrono;

using testing::date_text_of;

// The text a clock started afresh on `date_text` shows: the band text, or empty.
std::string fresh_text(const std::string& date_text) {
  Almanac almanac;
  compute_almanac(almanac, load_almanac_tables(), date_text, "00:00:00");
  return almanac.declination_text;
}

// A clock running day after day shows the text of the last band day it passed.
TEST(Declination, RunningClockCarriesTheLastBandText) {
  const AlmanacTables& tables = load_almanac_tables();
  Almanac running;
  std::string last_band_text;
  int band_days = 0;
  int days_total = 0;
  for (sys_days day = year{1991} / December / 1; day <= sys_days{year{2001} / March / 31};
       day += days{1}) {
    const std::string date = date_text_of(year_month_day{day});
    const std::string band = fresh_text(date);
    if (!band.empty()) {
      last_band_text = band;
      ++band_days;
    }
    for (const char* time : {"00:00:00", "13:00:00"}) {
      compute_almanac(running, tables, date, time);
      ASSERT_EQ(running.declination_text, last_band_text) << date << " " << time;
    }
    ++days_total;
  }
  // Four band days in each cycle of 27.1 days.
  EXPECT_NEAR(static_cast<double>(band_days) / days_total, 4 / 27.1, 0.01);
}

// Within a run of days the bands come in their order: low, equator, high, equator. Where the
// rounding puts two days on the same declination day, the band shows on both.
TEST(Declination, BandsFollowOneAnotherInOrder) {
  const std::vector<std::string> cycle = {"Moon Runs Low", "Moon On Equator", "Moon Rides High",
                                          "Moon On Equator"};
  std::vector<std::string> seen;
  bool band_yesterday = false;
  for (sys_days day = year{1992} / January / 1; day <= sys_days{year{1992} / December / 31};
       day += days{1}) {
    const std::string band = fresh_text(date_text_of(year_month_day{day}));
    if (!band.empty() && !(band_yesterday && band == seen.back())) seen.push_back(band);
    band_yesterday = !band.empty();
  }
  ASSERT_GE(seen.size(), 40u);
  EXPECT_EQ(seen.front(), "Moon Runs Low");  // 01-04-1992 is the first band day of the year
  for (std::size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i], cycle[i % cycle.size()]) << "band day " << i;
  }
}

// Running on from a high-band day keeps its text; a start on the next day shows none; an
// emptied text stays empty until the next band day.
TEST(Declination, EmptiedTextWaitsForTheNextBandDay) {
  const AlmanacTables& tables = load_almanac_tables();
  Almanac running;
  compute_almanac(running, tables, "01-17-1992", "23:00:00");
  ASSERT_EQ(running.declination_text, "Moon Rides High");
  compute_almanac(running, tables, "01-18-1992", "00:00:00");
  EXPECT_EQ(running.declination_text, "Moon Rides High");
  EXPECT_EQ(fresh_text("01-18-1992"), "");

  running.declination_text.clear();
  const char* quiet_days[] = {"01-18-1992", "01-19-1992", "01-20-1992",
                              "01-21-1992", "01-22-1992", "01-23-1992"};
  for (const char* date : quiet_days) {
    compute_almanac(running, tables, date, "12:00:00");
    EXPECT_EQ(running.declination_text, "") << date;
  }
  compute_almanac(running, tables, "01-24-1992", "00:00:00");
  EXPECT_EQ(running.declination_text, "Moon On Equator");
}

}  // namespace
}  // namespace rodev
