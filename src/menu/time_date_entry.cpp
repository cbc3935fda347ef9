#include "menu/time_date_entry.h"

#include <optional>
#include <string>

#include "menu/time_date_forms.h"
#include "platform/calendar.h"

namespace rodev {
namespace {

constexpr int prompt_column = 25;
constexpr int recovery_pause_seconds = 3;

// Whether the clock's own date is one it could be set to; a machine without a clock battery
// may start at 1970, and a time set on that date would be refused for a date nobody typed.
bool today_is_settable(SystemClock& clock) {
  const auto today = read_date_text(clock.read().date_text);
  return today && is_settable_year(today->year);
}

// Sets the date from `form`, with `time` too when it waits for a date.
bool set_date(SystemClock& clock, const DateForm& date, const std::optional<TimeForm>& time) {
  if (!time) return clock.set_date(date.year, date.month, date.day);
  return clock.set_date_and_time(date.year, date.month, date.day, time->hours, time->minutes,
                                 time->seconds, 0);
}

// Says the entry was refused and pauses three seconds, or until a key goes down.
bool refuse(Console& console) {
  console.clear_screen();
  console.move_cursor(10, 20);
  console.write_text("Improper entry of time or date; please re-try.", true);
  console.wait_or_key(recovery_pause_seconds);
  return false;
}

}  // namespace

bool enter_time_and_date(Console& console, SystemClock& clock, Almanac& almanac) {
  console.clear_screen();
  console.move_cursor(10, prompt_column);
  const std::string time_text = console.prompt_and_read_item("Enter new time (hh:mm:ss): ");
  // A time typed while today's date is out of range waits for the date, and both are set at
  // once; otherwise it is set at once, as the date is after it.
  std::optional<TimeForm> waiting_time;
  if (!time_text.empty()) {
    const auto time = read_time_form(time_text);
    if (!time || !is_time_of_day(time->hours, time->minutes, time->seconds)) {
      return refuse(console);
    }
    if (today_is_settable(clock)) {
      if (!clock.set_time(time->hours, time->minutes, time->seconds, 0)) return refuse(console);
    } else {
      waiting_time = time;
    }
  }
  console.move_cursor(11, prompt_column);
  const std::string date_text = console.prompt_and_read_item("Enter new date (mm/dd/yy): ");
  if (date_text.empty()) {
    if (waiting_time) return refuse(console);
  } else {
    const auto date = read_date_form(date_text);
    if (!date || !set_date(clock, *date, waiting_time)) return refuse(console);
  }
  almanac.declination_text.clear();
  return true;
}

}  // namespace rodev
