#include "core/main_cycle.h"

#include <cmath>
#include <string>

#include "almanac/pick_quotation.h"
#include "core/face_day.h"
#include "core/minute_rollover.h"
#include "core/run_menu.h"
#include "screen/boxes.h"
#include "screen/clock_face.h"
#include "screen/readouts.h"
#include "sound/chimes.h"

namespace rodev {
namespace {

// The alarm message blinks in yellow.
constexpr int alarm_colour = pc_colour::yellow + pc_colour::blinking;

// The message starts at 35 - L/2 rounded down, that is 35 - ceil(L/2).
int message_column(std::size_t length) {
  return 35 - static_cast<int>((length + 1) / 2);
}

// A quotation line starts at 40 - floor(L/2).
int quotation_column(std::size_t length) {
  return 40 - static_cast<int>(length / 2);
}

void paint_message_box(Program& program) {
  ClockState& state = program.state;
  Console& console = program.console;
  const ColourScheme& colours = state.colours;
  paint_shadowed_box(console, 19, 21, 5, 70, colours.text_colour, colours.panel_colour);
  if (state.alarm_ringing == 1) console.set_colours(alarm_colour, colours.panel_colour);
  console.move_cursor(20, message_column(state.screen_message.size()));
  console.write_text("MESSAGE: ", false);
  console.write_text(state.screen_message, true);
  if (state.alarm_ringing == 1) program.sound.play_music(alarm_tune, TuneBells::alarm);
  state.alarm_ringing = 0;
}

void paint_quotation_box(Program& program) {
  Console& console = program.console;
  const ColourScheme& colours = program.state.colours;
  paint_shadowed_box(console, 19, 21, 5, 70, colours.text_colour, colours.panel_colour);
  const auto entry = static_cast<std::size_t>(std::lround(program.state.quote_index));
  const std::string_view quotation = program.tables.quotations[entry];
  const std::string_view attribution = program.tables.quotations[entry + 1];
  console.set_colours(colours.text_colour, colours.panel_colour);
  console.move_cursor(20, quotation_column(quotation.size()));
  console.write_text(quotation, true);
  console.move_cursor(21, quotation_column(attribution.size()));
  console.write_text(attribution, true);
}

void paint_readout_boxes_and_status(Program& program) {
  Console& console = program.console;
  const ColourScheme& colours = program.state.colours;
  paint_shadowed_box(console, 2, 4, 4, 13, colours.text_colour, colours.readout_colour);
  paint_shadowed_box(console, 2, 4, 63, 13, colours.text_colour, colours.readout_colour);
  console.set_colours(colours.text_colour, colours.screen_colour);
  console.move_cursor(23, 10);
  console.write_text("Any key for MENU.", true);
  console.move_cursor(23, 59);
  console.write_text("ESC to quit.", true);
  console.set_colours(colours.text_colour, colours.readout_colour);
}

// Seconds 58 and 59 hand the minute to the rollover, once: when the rollover's own reading
// still fell in second 59 (its two waits ended just before the minute turned), the next poll
// reads 59 again, and handing over again would chime or strike the same minute twice.
bool hands_over_minute(ClockState& state, const ClockReading& reading) {
  if (state.second_text != "58" && state.second_text != "59") return false;
  std::string minute = reading.date_text + ' ' + reading.time_text.substr(0, 5);
  if (minute == state.handed_over_minute) return false;
  state.handed_over_minute = std::move(minute);
  return true;
}

}  // namespace

void renew_almanac(Program& program, const ClockReading& reading) {
  compute_face_almanac(program, face_reading(reading));
  program.state.quote_index = pick_quotation(program.platform.random);
}

void repaint_clock(Program& program) {
  ClockState& state = program.state;
  toggle_colour_scheme(state);
  paint_clock_face(program.console, state.colours, program.almanac, program.tables);
  if (!state.screen_message.empty() || state.alarm_ringing == 1) paint_message_box(program);
  if (state.screen_message.empty()) paint_quotation_box(program);
  paint_readout_boxes_and_status(program);
}

CycleStep poll_clock(Program& program) {
  ClockState& state = program.state;
  Console& console = program.console;
  for (;;) {
    // One reading serves the alarm test, the time pieces and the date.
    const ClockReading reading = face_reading(program.platform.clock.read());
    // A day that began unseen (in the menu, the shell, a rollover that read 24:00:00, a
    // suspended machine, a clock step) gets its own almanac before its date is shown.
    if (reading.date_text != state.almanac_date_text) return CycleStep::new_almanac;
    if (reading.time_text == state.alarm_time) {
      state.alarm_ringing = 1;
      state.screen_message = state.alarm_message;
      return CycleStep::repaint;
    }
    read_time_pieces(state, reading.time_text);
    state.chime_minute_text = state.minute_text;
    show_time_text(console, state, program.tables, state.second_text);
    show_date_text(console, program.almanac, program.tables, reading.date_text);
    if (hands_over_minute(state, reading)) return minute_rollover(program);
    console.wait_or_key(1);
    state.last_key = console.poll_key();
    if (!state.last_key.empty()) {
      // A time set from the menu may fall back into the minute handed over last; it is due again.
      state.handed_over_minute.clear();
      return run_menu(program);
    }
    sound_tick(program.sound, state);
  }
}

void main_cycle(Program& program) {
  CycleStep step = CycleStep::repaint;
  for (;;) {
    const ClockReading reading = face_reading(program.platform.clock.read());
    // The menu and the shell may have been open across midnight: the face they return to
    // shows the day the clock is at.
    if (step == CycleStep::new_almanac || reading.date_text != program.state.almanac_date_text) {
      renew_almanac(program, reading);
    }
    repaint_clock(program);
    step = poll_clock(program);
    if (step == CycleStep::quit) return;
  }
}

}  // namespace rodev
