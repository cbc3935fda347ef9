/*
 * Cuts a time text into pieces held in the ClockState and writes the time and the date to row 3 of
 * the console. read_time_pieces has to run before show_time_text, which takes hour, minute and
 * am/pm from the state but the seconds from its caller.
 */
#include "screen/readouts.h"

#include <string>

namespace rodev {

void read_time_pieces(ClockState& state, std::string_view time_text) {
  state.current_hour = (time_text[0] - '0') * 10 + (time_text[1] - '0');
  // Left at 24, the hour would count as pm and index hour_names at 24 instead of 0.
  if (state.current_hour == 24) state.current_hour = 0;
  state.minute_text = std::string(time_text.substr(3, 2));
  state.second_text = std::string(time_text.substr(6, 2));
  state.am_pm_text = state.current_hour > 11 ? "pm" : "am";
}

void show_time_text(Console& console, const ClockState& state, const AlmanacTables& tables,
                    std::string_view seconds_text) {
  console.move_cursor(3, 5);
  console.write_text(tables.hour_names[static_cast<std::size_t>(state.current_hour)], false);
  console.write_text(":", false);
  console.write_text(state.minute_text, false);
  console.write_text(":", false);
  console.write_text(seconds_text, false);
  console.write_text(" ", false);
  console.write_text(state.am_pm_text, false);
  console.write_text(" ", true);
}

void show_date_text(Console& console, const Almanac& almanac, const AlmanacTables& tables,
                    std::string_view date_text) {
  const int month = (date_text[0] - '0') * 10 + (date_text[1] - '0');
  console.move_cursor(3, 64);
  console.write_text(tables.month_names[static_cast<std::size_t>(month)], false);
  // write_number puts a blank on each side, 23 giving " 23 ", so month and year need no
  // separators.
  console.write_number(almanac.day_of_month, false);
  console.write_text(date_text.substr(date_text.size() - 4), false);
  console.write_text(" ", true);
}

}  // namespace rodev
