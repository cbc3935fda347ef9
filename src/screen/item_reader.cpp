// Splitting a typed line into its first item and the rest.
#include "screen/item_reader.h"

namespace rodev {
namespace {

// True when `rest` holds nothing but blanks.
bool only_blanks(std::string_view rest) {
  return rest.find_first_not_of(' ') == std::string_view::npos;
}

}  // namespace

ItemReading read_first_item(std::string_view line) {
  const std::size_t start = line.find_first_not_of(" \t");
  if (start == std::string_view::npos) return ItemReading{};
  std::string_view rest = line.substr(start);
  if (rest.front() == '"') {
    rest.remove_prefix(1);
    const std::size_t close = rest.find('"');
    if (close == std::string_view::npos) return ItemReading{std::string(rest), true};
    return ItemReading{std::string(rest.substr(0, close)), only_blanks(rest.substr(close + 1))};
  }
  const std::size_t comma = rest.find(',');
  std::string_view item = rest.substr(0, comma);
  const std::size_t last = item.find_last_not_of(' ');
  item = item.substr(0, last == std::string_view::npos ? 0 : last + 1);
  const bool alone = comma == std::string_view::npos;
  return ItemReading{std::string(item), alone};
}

}  // namespace rodev
