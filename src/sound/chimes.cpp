#include "sound/chimes.h"

#include <charconv>

#include "screen/readouts.h"

namespace rodev {
namespace {

// The hour name read as a number: its leading blanks skipped, then its digits.
int hour_name_strokes(std::string_view name) {
  while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
  int strokes = 0;
  std::from_chars(name.data(), name.data() + name.size(), strokes);
  return strokes;
}

// The chime that ends the quarter whose last minute is `minute`, or empty for other minutes.
std::string_view quarter_tune(std::string_view minute) {
  if (minute == "14") return quarter_chime;
  if (minute == "29") return half_chime;
  if (minute == "44") return three_quarter_chime;
  if (minute == "59") return hour_chime;
  return {};
}

}  // namespace

void sound_tick(Program& program) {
  if (!program.state.ticks_off) program.sound.sound_tone(tick_tone.frequency_hz, tick_tone.duration);
}

CycleStep minute_rollover(Program& program) {
  ClockState& state = program.state;
  program.console.wait_or_key(1);
  sound_tick(program);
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
  strike_hour(program);
  return CycleStep::new_almanac;
}

void strike_hour(Program& program) {
  ClockState& state = program.state;
  if (state.chimes_off) return;
  const int strokes =
      hour_name_strokes(program.tables.hour_names[static_cast<std::size_t>(state.current_hour)]);
  for (int stroke = 0; stroke < strokes; ++stroke) program.sound.play_music(hour_stroke);
  if (state.current_hour == 0 && state.screen_message.size() < midnight_notice_limit) {
    state.screen_message += midnight_notice;
  }
}

}  // namespace rodev
