// The tune settings that carry over from one tune to the next for the whole run.
//
// One record lives in the TunePlayer; every tune starts from what the tune before it left.
// The starting values are those of the program's start: tempo 120, quarter notes, octave 4,
// normal articulation.
#pragma once

namespace rodev {

// How much of each note the tone fills: normal 7/8, legato all of it, staccato 3/4.
enum class Articulation { normal, legato, staccato };

struct MusicSettings {
  int tempo = 120;      // quarter notes per minute, 32..255
  int note_length = 4;  // 1..64: a note lasts 1/note_length of a whole note
  int octave = 4;       // 0..6
  Articulation articulation = Articulation::normal;
};

}  // namespace rodev
