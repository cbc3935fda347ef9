// The first item of a typed line, as a prompt that asks for one value takes it.
//
// Leading blanks and tabs are skipped. An item that starts with a double quote runs to the
// closing quote or the end of the line, quotes removed; any other item runs to the first
// comma or the end, trailing blanks removed. The line holds one item only when nothing but
// blanks follows it.
#pragma once

#include <string>
#include <string_view>

namespace rodev {

struct ItemReading {
  std::string item;
  bool alone = true;  // only blanks follow the item
};

// Reads the first item of `line`.
ItemReading read_first_item(std::string_view line);

}  // namespace rodev
