/*
 * Carries the clock over the turn of a minute: two waits and a fresh reading, then the readouts,
 * and the minute's sound last. The returned step tells main_cycle whether to renew the almanac.
 */
#include "core/minute_rollover.h"

#include "core/face_day.h"
#include "screen/readouts.h"
#include "sound/chimes.h"

namespace rodev {

CycleStep minute_rollover(Program& program) {
  ClockState& state = program.state;
  program.console.wait_or_key(1);
  sound_tick(program.sound, state);
  show_time_text(program.console, state, program.tables, "59");
  program.console.wait_or_key(1);
  const ClockReading reading = face_reading(program.platform.clock.read());
  read_time_pieces(state, reading.time_text);
  show_time_text(program.console, state, program.tables, state.second_text);
  // At midnight the date and the almanac turn with the time box, before any chime is heard.
  const bool new_day = show_new_day(program, reading);
  // show_new_day has already noted the date, so only new_almanac still makes main_cycle draw a new
  // quotation.
  const CycleStep after_minute = new_day ? CycleStep::new_almanac : CycleStep::repaint;

  // chime_minute_text is still the poll's minute: after 10:14:58 it holds 14, though minute_text
  // may already be 15.
  const std::string_view tune = quarter_tune(state.chime_minute_text);
  if (tune.empty()) {
    if (!state.ticks_off) program.sound.sound_tone(minute_beep.frequency_hz, minute_beep.duration);
    return after_minute;
  }
  if (!state.chimes_off) program.sound.play_music(tune);
  if (tune != hour_chime) return after_minute;
  strike_hour(program.sound, state, program.tables);
  return CycleStep::new_almanac;
}

}  // namespace rodev
