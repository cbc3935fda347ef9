/*
 * Picks a quarter's tune by its minute text and plays ticks and hour strokes through the
 * TunePlayer, with ticks_off and chimes_off silencing them separately. strike_hour relies on
 * current_hour being set beforehand.
 */
#include "sound/chimes.h"

#include <charconv>

namespace rodev {
namespace {

// The hour name read as a number: its leading blanks skipped, then its digits.
int hour_name_strokes(std::string_view name) {
  while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
  // from_chars leaves this at 0 when the name has no digits, so nothing is struck.
  int strokes = 0;
  std::from_chars(name.data(), name.data() + name.size(), strokes);
  return strokes;
}

}  // namespace

std::string_view quarter_tune(std::string_view minute) {
  if (minute == "14") return quarter_chime;
  if (minute == "29") return half_chime;
  if (minute == "44") return three_quarter_chime;
  if (minute == "59") return hour_chime;
  return {};
}

void sound_tick(TunePlayer& sound, const ClockState& state) {
  if (!state.ticks_off) sound.sound_tone(tick_tone.frequency_hz, tick_tone.duration);
}

void strike_hour(TunePlayer& sound, ClockState& state, const AlmanacTables& tables) {
  if (state.chimes_off) return;
  const int strokes =
      hour_name_strokes(tables.hour_names[static_cast<std::size_t>(state.current_hour)]);
  for (int stroke = 0; stroke < strokes; ++stroke) sound.play_music(hour_stroke);
  // The length is tested before appending: a message of 40 characters still takes the 19 of the
  // notice and becomes 59.
  if (state.current_hour == 0 && state.screen_message.size() < midnight_notice_limit) {
    state.screen_message += midnight_notice;
  }
}

}  // namespace rodev
