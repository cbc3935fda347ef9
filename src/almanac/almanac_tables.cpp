// Placeholder until the tables land.
#include "almanac/almanac_tables.h"

namespace rodev {

const AlmanacTables& load_almanac_tables() {
  static const AlmanacTables tables{};
  return tables;
}

}  // namespace rodev
