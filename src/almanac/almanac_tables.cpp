// The built-in tables, ready at compile time, and the compile-time checks of their forms.
//
// The tables are the same entries a loader would read from a text of items, in the same index
// ranges; building them in removes the parse and lets the compiler check counts and forms.
#include "almanac/almanac_tables.h"

#include "almanac/quotation_table.h"
#include "almanac/table_forms.h"

namespace rodev {
namespace {

constexpr AlmanacTables built_in_tables{
    {"", "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"},
    // February always counts 28: the leap day is added separately by the almanac.
    {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
    {"12", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11",
     "12", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"},
    {"New", "Waxing Crescent", "First Quarter", "Waxing Gibbous", "Full", "Waning Gibbous",
     "Last Quarter", "Waning Crescent"},
    {"Saturday", "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday"},
    {"LIBRA", "SCORPIO", "SAGITTARIUS", "CAPRICORN", "AQUARIUS", "PISCES", "ARIES", "TAURUS",
     "GEMINI", "CANCER", "LEO", "VIRGO"},
    quotation_entries,
};

// Every pair but the last has a quotation line and a source line.
constexpr bool regular_pairs_well_formed() {
  for (std::size_t entry = 1; entry <= 195; entry += 2) {
    if (!table_forms::is_quotation_line(built_in_tables.quotations[entry])) return false;
    if (!table_forms::is_source_line(built_in_tables.quotations[entry + 1])) return false;
  }
  return true;
}

// No table entry is left empty.
template <std::size_t size>
constexpr bool all_filled(const std::array<std::string_view, size>& names, std::size_t first) {
  for (std::size_t i = first; i < size; ++i) {
    if (names[i].empty()) return false;
  }
  return true;
}

static_assert(all_filled(built_in_tables.month_names, 1));
static_assert(all_filled(built_in_tables.hour_names, 0));
static_assert(all_filled(built_in_tables.phase_names, 0));
static_assert(all_filled(built_in_tables.weekday_names, 0));
static_assert(all_filled(built_in_tables.sign_names, 0));
static_assert(all_filled(built_in_tables.quotations, 1));
static_assert(built_in_tables.quotations[0].empty());
static_assert(regular_pairs_well_formed());
static_assert(built_in_tables.quotations[197].size() == 67);
static_assert(table_forms::is_plain_line(built_in_tables.quotations[197]));
static_assert(table_forms::is_split_ending(built_in_tables.quotations[198]));
static_assert(built_in_tables.quotations[199].size() >= 8 &&
              table_forms::is_quotation_line(built_in_tables.quotations[199]));
static_assert(table_forms::is_source_line(built_in_tables.quotations[200]));
// The almanac panel has room for 15 characters of phase name and 11 of sign name.
static_assert(built_in_tables.phase_names[1].size() == 15);
static_assert(built_in_tables.sign_names[2].size() == 11);

}  // namespace

const AlmanacTables& load_almanac_tables() {
  return built_in_tables;
}

}  // namespace rodev
