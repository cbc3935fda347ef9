/*
 * Paints three fixed lines through the console, with the colours set first because the clear fills
 * the screen with them.
 */
#include "core/title_screen.h"

#include <string_view>

#include "platform/pc_colours.h"

namespace rodev {
namespace {

constexpr std::string_view title_line = "Quorval Rodev Ezavu ver. 3.0";
constexpr std::string_view credit_line = "A desk clock with a moon";
constexpr std::string_view maker_line = "Quorval Software";
// The cursor columns below are fixed for these lengths: 28 characters from column 26 end at 53,
// centred on 39 and 40.
static_assert(title_line.size() == 28 && credit_line.size() == 24 && maker_line.size() == 16);

}  // namespace

void show_title_screen(Console& console) {
  console.set_colours(pc_colour::yellow, pc_colour::blue);
  console.clear_screen();
  console.move_cursor(8, 26);
  console.write_text(title_line, true);
  console.move_cursor(10, 28);
  console.write_text(credit_line, true);
  console.move_cursor(12, 32);
  console.write_text(maker_line, true);
}

}  // namespace rodev
