// Every sound the clock makes, and the chime that ends each quarter.
//
// The tunes are texts in the music notation, the tones a frequency and a duration in system
// clock ticks.
#pragma once

#include <string_view>

#include "almanac/almanac_tables.h"
#include "sound/tune_player.h"
#include "state/clock_state.h"

namespace rodev {

inline constexpr std::string_view start_up_tune = "bagd";
inline constexpr std::string_view quarter_chime = "l3o3bagdn0";
inline constexpr std::string_view half_chime = "l3o3gbadn0dabgn0";
inline constexpr std::string_view three_quarter_chime = "l3o3bgadn0dabgn0bagdn0";
inline constexpr std::string_view hour_chime = "l3o3gbadn0dabgn0bgadn0dabgn0";
inline constexpr std::string_view hour_stroke = "l32o3cl3<cn0";
inline constexpr std::string_view alarm_tune = "o4cececece";

// A tone of `sound_tone`: frequency in Hz, duration in system clock ticks.
struct ToneSpec {
  unsigned frequency_hz;
  float duration;
};
inline constexpr ToneSpec tick_tone{130, 0.1f};
inline constexpr ToneSpec minute_beep{1010, 0.5f};

inline constexpr std::string_view midnight_notice = "-New Date; re-boot-";
// The notice goes only onto a screen message shorter than this, so it stays in its box.
inline constexpr std::size_t midnight_notice_limit = 41;

// The chime that ends the quarter whose last minute is `minute` ("14", "29", "44" or "59"),
// or empty for other minutes.
std::string_view quarter_tune(std::string_view minute);

// The tick after a one-second wait, unless the ticks are off.
void sound_tick(TunePlayer& sound, const ClockState& state);

// The strokes of the hour just read (and the midnight notice), unless the chimes are off.
void strike_hour(TunePlayer& sound, ClockState& state, const AlmanacTables& tables);

}  // namespace rodev
