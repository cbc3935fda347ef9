// Every sound the clock makes, and the minute rollover that decides the chimes.
//
// The tunes are texts in the music notation, the tones a frequency and a duration in system
// clock ticks. The rollover takes over the last two seconds of each minute from the main
// cycle: it shows them, then chimes the quarter, or strikes the hour, or beeps the minute.
#pragma once

#include <string_view>

#include "core/cycle_step.h"
#include "core/program.h"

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

// The tick after a one-second wait, unless the ticks are off.
void sound_tick(Program& program);

// The last two seconds of a minute, handed over at the poll's second 58 or 59: shows them,
// reads the new minute and chimes, strikes or beeps. `new_almanac` after the full hour.
CycleStep minute_rollover(Program& program);

// The strokes of the hour just read (and the midnight notice), unless the chimes are off.
void strike_hour(Program& program);

}  // namespace rodev
