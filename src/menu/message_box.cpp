#include "menu/message_box.h"

#include <utility>

#include "menu/menu_colours.h"
#include "screen/boxes.h"

namespace rodev {
namespace {

constexpr int box_top_row = 10;
constexpr int box_left_column = 10;
constexpr int box_rows = 3;
// A background of 8 to 15 shows as its dark form: light red shows red.
constexpr int box_background = pc_colour::light_red;

}  // namespace

std::string type_in_message_box(Console& console) {
  console.clear_screen();
  console.move_cursor(9, box_left_column);
  console.write_text("Type Message in box:", true);
  paint_shadowed_box(console, box_top_row, box_top_row + box_rows - 1, box_left_column,
                     message_limit, pc_colour::black, box_background);
  console.move_cursor(box_top_row + 1, box_left_column);
  std::string line = console.read_line();
  console.set_colours(menu_foreground, menu_background);
  return line;
}

void enter_screen_message(Console& console, ClockState& state) {
  // The state only ever holds an accepted message, even if the program ends mid-entry.
  std::string message;
  do {
    state.alarm_ringing = 0;
    message = type_in_message_box(console);
  } while (message.size() > message_limit);
  state.screen_message = std::move(message);
}

}  // namespace rodev
