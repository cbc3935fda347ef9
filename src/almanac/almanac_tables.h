// The clock's fixed tables. Each array is indexed by the entry numbers the tables use:
// month_names, month_lengths 1..12 (entry 0 unused), hour_names 0..23, phase_names 0..7,
// weekday_names 0..6 (0 = Saturday), sign_names 0..11 (0 = LIBRA), quotations 1..200
// (entry 0 unused; odd entries quotations, even entries their attributions).
#pragma once

#include <array>
#include <string_view>

namespace rodev {

struct AlmanacTables {
  std::array<std::string_view, 13> month_names;
  std::array<float, 13> month_lengths;
  std::array<std::string_view, 24> hour_names;
  std::array<std::string_view, 8> phase_names;
  std::array<std::string_view, 7> weekday_names;
  std::array<std::string_view, 12> sign_names;
  std::array<std::string_view, 201> quotations;
};

// The built-in tables, the same instance for the whole run.
const AlmanacTables& load_almanac_tables();

}  // namespace rodev
