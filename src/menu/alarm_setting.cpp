#include "menu/alarm_setting.h"

#include <utility>

#include "menu/menu_colours.h"
#include "menu/message_box.h"

namespace rodev {

std::string alarm_time_from_item(const std::string& typed) {
  const bool short_hour = typed.size() == 4 && typed[1] == ':';
  return (short_hour ? "0" : "") + typed + ":35";
}

void set_alarm(Console& console, ClockState& state) {
  // The old alarm stays whole until a new time and a message that fits are both typed.
  std::string time_text;
  std::string message;
  do {
    console.set_colours(menu_foreground, menu_background);
    console.clear_screen();
    console.move_cursor(10, 5);
    time_text = alarm_time_from_item(console.prompt_and_read_item(
        "Enter Alarm Time in this format, hh:mm, (Use 24-hour format): "));
    message = type_in_message_box(console);
  } while (message.size() > message_limit);
  state.alarm_time = std::move(time_text);
  state.alarm_message = std::move(message);
}

}  // namespace rodev
