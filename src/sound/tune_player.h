// Playing tunes and tones: the program's side of the sound queue.
//
// `play_music` reads a tune in the music notation, queues its elements and holds the caller
// until only the tune's last note or rest (and the gap before it) is left to sound;
// `sound_tone` queues one tone and returns at once. A driver (audio device, timer, simulation)
// advances the player tick by tick meanwhile.
#pragma once

#include <string_view>

#include "platform/audio_driver.h"
#include "platform/terminal.h"

namespace rodev {

class TunePlayer {
 public:
  TunePlayer(Terminal& terminal, AudioDriver& driver);
  ~TunePlayer();
  TunePlayer(const TunePlayer&) = delete;
  TunePlayer& operator=(const TunePlayer&) = delete;

  void play_music(std::string_view music);
  // `duration` in system clock ticks (18.2 a second).
  void sound_tone(unsigned frequency_hz, float duration);
  void stop_sound();
};

}  // namespace rodev
