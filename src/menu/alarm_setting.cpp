#include "menu/alarm_setting.h"

#include "menu/menu_colours.h"
#include "menu/message_box.h"

namespace rodev {

std::string alarm_time_from_item(const std::string& typed) {
  const bool short_hour = typed.size() == 4 && typed[1] == ':';
  return (short_hour ? "0" : "") + typed + ":35";
}

void set_alarm(Program& program) {
  Console& console = program.console;
  do {
    console.set_colours(menu_foreground, menu_background);
    console.clear_screen();
    console.move_cursor(10, 5);
    program.state.alarm_time = alarm_time_from_item(
        console.prompt_and_read_item("Enter Alarm Time in this format, hh:mm, (Use 24-hour format): "));
    program.state.alarm_message = type_in_message_box(console);
  } while (program.state.alarm_message.size() > message_limit);
}

}  // namespace rodev
