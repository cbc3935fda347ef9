// Reading a tune written as a text of commands, left to right, into timed queue elements.
//
// Commands (either letter case; blanks and tabs skipped anywhere):
//   a..g   a note in the current octave; may be followed by # or + (sharp), - (flat), a length
//          1..64 for this note only, and dots (each makes it half as long again)
//   l n    note length 1..64        o n   octave 0..6        t n   tempo 32..255
//   n k    k = 0: a rest; 1..84: note number k (octave (k-1)/12, (k-1) mod 12 semitones up)
//   p n    a rest of length n       < >   octave one lower / higher, within 0..6
//   m n|l|s  normal, legato or staccato articulation (m f and m b are accepted and ignored)
// Numbers are clamped into their ranges; a command without its number, and any other
// character, is skipped. Reading never fails.
#pragma once

#include <string_view>

#include "sound/music_settings.h"
#include "sound/sound_element.h"

namespace rodev {

// Receives the elements of a tune in the order they are to sound.
class ElementSink {
 public:
  virtual ~ElementSink() = default;
  virtual void append(const SoundElement& element) = 0;
};

// Reads `music`, changing `settings` as its commands say and handing its elements to `sink`.
void read_music(std::string_view music, MusicSettings& settings, ElementSink& sink);

}  // namespace rodev
