/*
 * Turns a typed time into the text kept in the clock state, together with a message. One parser
 * serves as the prompt's acceptance test and then as the converter, so an item that passes the
 * first cannot fail the second.
 */
#include "menu/alarm_setting.h"

#include <utility>

#include "menu/menu_colours.h"
#include "menu/message_box.h"

namespace rodev {
namespace {

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

int two_digits(char tens, char units) {
  return (tens - '0') * 10 + (units - '0');
}

}  // namespace

std::optional<std::string> alarm_time_from_item(std::string_view typed) {
  if (typed.empty()) return std::string(":35");
  // One or two digits of hours, the separator, exactly two digits of minutes.
  if (typed.size() != 4 && typed.size() != 5) return std::nullopt;
  // Counted from the end, so the hours may have one digit or two: 7.30 gives 1, 07:30 gives 2.
  const std::size_t separator = typed.size() - 3;
  if (typed[separator] != ':' && typed[separator] != '.') return std::nullopt;
  const std::string_view hours = typed.substr(0, separator);
  const std::string_view minutes = typed.substr(separator + 1);
  for (const std::string_view digits : {hours, minutes}) {
    for (const char c : digits) {
      if (!is_digit(c)) return std::nullopt;
    }
  }
  // Both parts are known to be digits by now, so only the upper bounds need checking: 24:00 and
  // 7:60 are refused.
  const int hour = hours.size() == 1 ? hours[0] - '0' : two_digits(hours[0], hours[1]);
  if (hour > 23 || two_digits(minutes[0], minutes[1]) > 59) return std::nullopt;
  return (hours.size() == 1 ? "0" : "") + std::string(hours) + ':' + std::string(minutes) + ":35";
}

void set_alarm(Console& console, ClockState& state) {
  // The old alarm stays whole until a new time and a message that fits are both typed.
  std::string time_text;
  std::string message;
  do {
    // type_in_message_box clears the screen in the colours in force, so they are set before it
    // runs.
    console.set_colours(menu_foreground, menu_background);
    console.clear_screen();
    console.move_cursor(10, 5);
    const std::string typed = console.prompt_and_read_item(
        "Enter Alarm Time in this format, hh:mm, (Use 24-hour format): ",
        [](std::string_view item) { return alarm_time_from_item(item).has_value(); });
    // Dereferenced untested, which relies on the prompt returning only an item its check accepted.
    time_text = *alarm_time_from_item(typed);
    message = type_in_message_box(console);
  } while (message.size() > message_limit);
  state.alarm_time = std::move(time_text);
  state.alarm_message = std::move(message);
}

}  // namespace rodev
