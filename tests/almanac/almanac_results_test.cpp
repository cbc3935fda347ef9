// The almanac of known dates, field by field, with the moon's age compared bit for bit.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>

#include "almanac/almanac.h"
#include "almanac/almanac_tables.h"

namespace rodev {
namespace {

constexpr const char* unchanged = "text of an earlier band day";

struct KnownDay {
  const char* date;
  const char* time;
  float day_of_year;
  float weekday_count;
  float moon_age;  // as stored
  float phase_index;
  float sign_index;
  const char* declination_text;  // `unchanged`: the text from before is kept
};

class KnownDays : public ::testing::TestWithParam<KnownDay> {};

// Every field comes out as the single-precision steps give it; the age to the last bit.
TEST_P(KnownDays, GiveEveryFieldExactly) {
  const KnownDay& day = GetParam();
  Almanac almanac;
  almanac.declination_text = unchanged;
  compute_almanac(almanac, load_almanac_tables(), day.date, day.time);

  const std::string date = day.date;
  EXPECT_EQ(almanac.month, std::stof(date.substr(0, 2)));
  EXPECT_EQ(almanac.day_of_month, std::stof(date.substr(3, 2)));
  EXPECT_EQ(almanac.year, std::stof(date.substr(6, 4)));
  EXPECT_EQ(almanac.day_of_year, day.day_of_year);
  EXPECT_EQ(almanac.weekday_count, day.weekday_count);
  EXPECT_EQ(std::bit_cast<std::uint32_t>(almanac.moon_age),
            std::bit_cast<std::uint32_t>(day.moon_age))
      << "stored age " << almanac.moon_age << ", expected " << day.moon_age;
  EXPECT_EQ(almanac.phase_index, day.phase_index);
  EXPECT_EQ(almanac.sign_index, day.sign_index);
  EXPECT_EQ(almanac.declination_text, day.declination_text);
}

INSTANTIATE_TEST_SUITE_P(
    Calendar, KnownDays,
    ::testing::Values(
        KnownDay{"01-01-1992", "00:00:00", 1, 727563, 26.320528030395508f, 7, 0, unchanged},
        KnownDay{"01-01-1992", "12:00:00", 1, 727563, 26.824527740478516f, 7, 0, unchanged},
        KnownDay{"01-04-1992", "00:00:00", 4, 727566, 29.320005416870117f, 0, 1, "Moon Runs Low"},
        KnownDay{"01-04-1992", "23:00:00", 4, 727566, 0.0f, 0, 1, "Moon Runs Low"},
        KnownDay{"01-10-1992", "00:00:00", 10, 727572, 5.798957824707031f, 1, 4, "Moon On Equator"},
        KnownDay{"01-17-1992", "00:00:00", 17, 727579, 12.79788589477539f, 3, 7, "Moon Rides High"},
        KnownDay{"01-24-1992", "00:00:00", 24, 727586, 19.79681396484375f, 5, 10,
                 "Moon On Equator"},
        KnownDay{"03-01-1992", "00:00:00", 61, 727623, 26.270530700683594f, 7, 2, unchanged},
        KnownDay{"12-31-1992", "00:00:00", 366, 727928, 6.498940467834473f, 2, 5, unchanged},
        KnownDay{"12-31-1999", "00:00:00", 365, 730484, 23.346277236938477f, 6, 9, unchanged},
        KnownDay{"01-01-2000", "00:00:00", 1, 730485, 25.34577751159668f, 7, 10, unchanged},
        KnownDay{"02-29-2000", "00:00:00", 60, 730544, 25.295778274536133f, 7, 0, unchanged},
        KnownDay{"03-01-2000", "00:00:00", 61, 730545, 25.295778274536133f, 7, 0, unchanged},
        // The exact declination day would be 0.5 here (day 1); the stored value stays below.
        KnownDay{"07-05-1980", "00:00:00", 187, 723366, 20.871463775634766f, 6, 1, unchanged},
        KnownDay{"05-26-1992", "00:00:00", 147, 727709, 23.69626808166504f, 6, 4,
                 "Moon On Equator"},
        KnownDay{"06-02-1992", "00:00:00", 154, 727716, 1.1747461557388306f, 0, 7,
                 "Moon Rides High"},
        // Exactly 20.5 would round to the band day 21; the stored value gives 20.
        KnownDay{"06-08-1992", "00:00:00", 160, 727722, 7.173698902130127f, 2, 10, unchanged},
        // Days on which the widths of the constants decide: with 27.1 / 12 taken as the
        // binary32 nearest 2.258333 the sign would be 6, with 0.042 in binary64 the age
        // 0.79391539096832275.
        KnownDay{"06-05-1981", "00:00:00", 156, 723701, 1.5747363567352295f, 0, 5, unchanged},
        KnownDay{"01-18-1980", "07:00:00", 18, 723197, 0.7939152717590332f, 0, 11, unchanged}));

// The last half second of a day reads 24:00:00 and adds 24 hours' worth of age.
TEST(HourOfTheTimeText, TwentyFourAddsTheAgeOfAFullDay) {
  Almanac midnight;
  Almanac day_end;
  compute_almanac(midnight, load_almanac_tables(), "06-08-1992", "00:00:00");
  compute_almanac(day_end, load_almanac_tables(), "06-08-1992", "24:00:00");
  EXPECT_NEAR(day_end.moon_age - midnight.moon_age, 1.008, 1e-5);
  EXPECT_EQ(day_end.day_of_year, midnight.day_of_year);
  EXPECT_EQ(day_end.sign_index, midnight.sign_index);
}

// Only the hour of the time text counts: minutes and seconds change nothing.
TEST(HourOfTheTimeText, MinutesAndSecondsAreIgnored) {
  Almanac on_the_hour;
  Almanac late_in_hour;
  compute_almanac(on_the_hour, load_almanac_tables(), "03-15-2044", "17:00:00");
  compute_almanac(late_in_hour, load_almanac_tables(), "03-15-2044", "17:59:59");
  EXPECT_EQ(std::bit_cast<std::uint32_t>(on_the_hour.moon_age),
            std::bit_cast<std::uint32_t>(late_in_hour.moon_age));
  EXPECT_EQ(on_the_hour.phase_index, late_in_hour.phase_index);
}

}  // namespace
}  // namespace rodev
