#include "core/minute_rollover.h"

#include "screen/readouts.h"
#include "sound/chimes.h"

namespace rodev {

CycleStep minute_rollover(Program& program) {
  ClockState& state = program.state;
  program.console.wait_or_key(1);
  sound_tick(program.sound, state);
  show_time_text(program.console, state, program.tables, "59");
  program.console.wait_or_key(1);
  read_time_pieces(state, program.platform.clock.read().time_text);
  show_time_text(program.console, state, program.tables, state.second_text);

  const std::string_view tune = quarter_tune(state.chime_minute_text);
  if (tune.empty()) {
    if (!state.ticks_off) program.sound.sound_tone(minute_beep.frequency_hz, minute_beep.duration);
    return CycleStep::repaint;
  }
  if (!state.chimes_off) program.sound.play_music(tune);
  if (tune != hour_chime) return CycleStep::repaint;
  strike_hour(program.sound, state, program.tables);
  return CycleStep::new_almanac;
}

}  // namespace rodev
