#include "menu/time_date_entry.h"

#include <string>

#include "menu/time_date_forms.h"

namespace rodev {
namespace {

constexpr int prompt_column = 25;
constexpr int recovery_pause_seconds = 3;

// Sets the time of day from `text`; false when the form or the clock refuses it.
bool set_time_from(SystemClock& clock, const std::string& text) {
  const auto form = read_time_form(text);
  return form && clock.set_time(form->hours, form->minutes, form->seconds, 0);
}

// Sets the date from `text`; false when the form or the clock refuses it.
bool set_date_from(SystemClock& clock, const std::string& text) {
  const auto form = read_date_form(text);
  return form && clock.set_date(form->year, form->month, form->day);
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
  if (!time_text.empty() && !set_time_from(clock, time_text)) return refuse(console);
  console.move_cursor(11, prompt_column);
  const std::string date_text = console.prompt_and_read_item("Enter new date (mm/dd/yy): ");
  if (!date_text.empty() && !set_date_from(clock, date_text)) return refuse(console);
  almanac.declination_text.clear();
  return true;
}

}  // namespace rodev
