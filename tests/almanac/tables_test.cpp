// The built-in tables: the entries other parts read by number, and the forms of the
// quotation table beyond what the compiler already checks.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "almanac/almanac_tables.h"
#include "almanac/table_forms.h"

namespace rodev {
namespace {

// Entries read by number elsewhere: hour texts of the 12-hour clock, the first names of
// the weekday and sign tables, and the month lengths (February 28 whatever the year).
TEST(Tables, EntriesReadByNumber) {
  const AlmanacTables& tables = load_almanac_tables();
  for (int hour = 0; hour < 24; ++hour) {
    const int shown = hour % 12 == 0 ? 12 : hour % 12;
    EXPECT_EQ(std::stoi(std::string(tables.hour_names[static_cast<std::size_t>(hour)])), shown)
        << hour;
  }
  EXPECT_EQ(tables.weekday_names[0], "Saturday");
  EXPECT_EQ(tables.weekday_names[6], "Friday");
  EXPECT_EQ(tables.sign_names[0], "LIBRA");
  EXPECT_EQ(tables.sign_names[11], "VIRGO");
  EXPECT_EQ(tables.phase_names[0], "New");
  EXPECT_EQ(tables.phase_names[4], "Full");
  EXPECT_EQ(tables.month_names[1], "Jan");
  EXPECT_EQ(tables.month_names[12], "Dec");
  float year_length = 0;
  for (int month = 1; month <= 12; ++month)
    year_length += tables.month_lengths[static_cast<std::size_t>(month)];
  EXPECT_EQ(year_length, 365);
  EXPECT_EQ(tables.month_lengths[2], 28);
}

// Quotation lines read as sentences: no stray blanks, and each one different.
TEST(Quotations, LinesHaveNoStrayBlanksAndNoRepeats) {
  const AlmanacTables& tables = load_almanac_tables();
  std::set<std::string_view> seen;
  for (std::size_t entry = 1; entry <= 199; entry += 2) {
    const std::string_view line = tables.quotations[entry];
    EXPECT_NE(line.front(), ' ') << entry;
    EXPECT_EQ(line.find("  "), std::string_view::npos) << entry;
    if (entry != 197) {
      EXPECT_NE(line.back(), ' ') << entry;
      EXPECT_NE(std::string(".!?;:").find(line.back()), std::string::npos)
          << "entry " << entry << " does not end a sentence: " << line;
    }
    EXPECT_TRUE(seen.insert(line).second) << "repeated: " << line;
  }
}

// A source is a name, or a book of scripture with chapter and verse.
TEST(Quotations, SourcesAreNamesOrChapterAndVerse) {
  const AlmanacTables& tables = load_almanac_tables();
  const std::regex name(R"(\((?:[A-Z][A-Za-z'.-]*)(?: [A-Za-z][A-Za-z'.-]*)*\))");
  const std::regex verse(R"(\((?:[1-3] )?[A-Z][a-z]+ [0-9]{1,3}:[0-9]{1,3}\))");
  int scripture = 0;
  for (std::size_t entry = 2; entry <= 200; entry += 2) {
    std::string source(tables.quotations[entry]);
    if (entry == 198) source = source.substr(source.rfind("  ") + 2);
    const bool is_verse = std::regex_match(source, verse);
    scripture += is_verse;
    EXPECT_TRUE(is_verse || (std::regex_match(source, name) &&
                             source.find_first_of("0123456789") == std::string::npos))
        << "entry " << entry << ": " << source;
  }
  EXPECT_GT(scripture, 0);
}

// The split pair joins into one quotation: 67 characters, then the rest before its source.
TEST(Quotations, SplitPairJoinsIntoOneQuotation) {
  const AlmanacTables& tables = load_almanac_tables();
  const std::string_view head = tables.quotations[197];
  const std::string_view tail = tables.quotations[198];
  ASSERT_EQ(head.size(), 67u);
  ASSERT_EQ(tail.size(), 26u);
  const std::size_t gap = tail.find("  (");
  ASSERT_NE(gap, std::string_view::npos);
  const std::string whole = std::string(head) + std::string(tail.substr(0, gap));
  EXPECT_GT(whole.size(), 68u) << "a quotation that fits one line need not be split";
  EXPECT_EQ(whole.back(), '.');
  EXPECT_EQ(whole.find("  "), std::string::npos);
}

// The form checks accept what the tables need and refuse each way of breaking a form.
TEST(TableForms, ChecksRefuseEachBrokenForm) {
  using namespace table_forms;
  struct Case {
    std::string_view text;
    bool quotation, source, split_end;
  };
  const Case cases[] = {
      {"Carpe diem.", true, false, false},
      {"Short.", false, false, false},  // under 8
      {std::string_view("Tab\there is not printable"), false, false, false},
      {"He said \"no\" twice.", false, false, false},  // double quote
      {"(Horace)", true, true, false},
      {"(Ovid)", false, false, false},  // under 7
      {"(Proverbs 16:18)", true, true, false},
      {"(An attribution far too long)", true, false, false},  // over 26
      {"(Horace", false, false, false},
      {"Horace) (x", true, false, false},
      {"axes.  (Benjamin Franklin)", true, false, true},
      {"axes. (Benjamin Franklin)", true, false, false},    // one blank
      {"axes.   (Benjamin Franklin)", true, false, false},  // 27 characters
      {"axes. (Benjamin  Franklin)", true, false, false},   // blanks misplaced
  };
  for (const Case& c : cases) {
    EXPECT_EQ(is_quotation_line(c.text), c.quotation) << c.text;
    EXPECT_EQ(is_source_line(c.text), c.source) << c.text;
    EXPECT_EQ(is_split_ending(c.text), c.split_end) << c.text;
  }
  EXPECT_FALSE(is_quotation_line(std::string(69, 'a')));
  EXPECT_TRUE(is_quotation_line(std::string(68, 'a')));
  EXPECT_FALSE(is_plain_line(std::string_view("caf\xe9 au lait")));
}

}  // namespace
}  // namespace rodev
