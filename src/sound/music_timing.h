// The arithmetic of note lengths and pitches.
//
// Lengths are worked out in music units (1.5 player ticks): a note of length n at tempo t spans
// u = floor(96000 / (t * n)) units, and a span of x units lasts x + floor(x/2) player ticks.
// Pitches come from the twelve notes of octave 6, halved once per octave below it.
#pragma once

#include <array>
#include <cstdint>

#include "sound/music_settings.h"

namespace rodev {

// Octave 6 from c upward, in whole Hz.
inline constexpr std::array<int, 12> top_octave_hz = {4186, 4435, 4699, 4978, 5274, 5588,
                                                      5920, 6272, 6645, 7040, 7459, 7902};

// Semitones above c of the note letters a..g (index 0 is 'a').
inline constexpr std::array<int, 7> letter_semitones = {9, 11, 0, 2, 4, 5, 7};

// Music units of one note or rest of `length` at `tempo`.
constexpr int note_units(int tempo, int length) {
  return 96000 / (tempo * length);
}

// Player ticks of a span of `units` music units.
constexpr int units_to_ticks(int units) {
  return units + units / 2;
}

// The tone and gap of a note spanning `units`, in music units (gap 0: no gap element).
struct NoteSplit {
  int tone_units;
  int gap_units;
};
constexpr NoteSplit split_note(int units, Articulation articulation) {
  int tone = units;
  if (articulation == Articulation::normal) tone = 7 * units / 8;
  if (articulation == Articulation::staccato) tone = 3 * units / 4;
  if (tone < 1) tone = 1;
  const int gap = units > tone ? units - tone : 0;
  return {tone, articulation == Articulation::normal ? units / 8 : gap};
}

// Frequency in Hz of the note `semitone` semitones above the c of `octave` (0..6, 0..11):
// the octave-6 value halved 6 - octave times, to the nearest whole Hz with halves going up.
constexpr int note_frequency(int octave, int semitone) {
  const int halvings = 6 - octave;
  const std::int64_t top = top_octave_hz[static_cast<std::size_t>(semitone)];
  // floor(top / 2^k + 1/2) = floor((2 top + 2^k) / 2^(k+1)), exact in integers.
  return static_cast<int>((2 * top + (std::int64_t{1} << halvings)) >> (halvings + 1));
}

// Player ticks of a tone of `duration` system clock ticks: U = duration * 22 to the nearest
// whole number (at most 65535), U + floor(U/2) ticks (kept within 16 bits); 0 for nothing.
std::uint16_t tone_ticks_for_duration(float duration);

}  // namespace rodev
