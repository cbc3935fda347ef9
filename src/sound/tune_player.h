// Playing tunes and tones: the program's side of the sound queue.
//
// `play_music` reads a tune in the music notation, queues its elements and holds the caller
// until only the tune's last note or rest (and the gap before it) is left to sound;
// `sound_tone` queues one tone and returns at once. An Escape typed while a tune holds the
// caller stops the sound and throws QuitRequested: the clock quits at once, with its farewell. A
// driver (audio device, timer, simulation) advances the player tick by tick meanwhile. The tune
// settings live here for the whole run.
#pragma once

#include <string_view>

#include "platform/audio_driver.h"
#include "platform/terminal.h"
#include "sound/music_settings.h"
#include "sound/sound_queue.h"

namespace rodev {

// Which notes of a tune the terminal's bell stands for, where it stands in for the speaker: a
// chime rings at each note, a stroke once, the alarm at each note even with sound on when no
// device plays.
enum class TuneBells { each_note, first_note, alarm };

class TunePlayer {
 public:
  // Keys that arrive while a tune holds the caller go to `keys`: the console's keyboard, so
  // that they wait there for the next poll.
  TunePlayer(Terminal& terminal, AudioDriver& driver, KeyBuffer& keys);
  ~TunePlayer();
  TunePlayer(const TunePlayer&) = delete;
  TunePlayer& operator=(const TunePlayer&) = delete;

  void play_music(std::string_view music, TuneBells bells = TuneBells::each_note);
  // `duration` in system clock ticks (18.2 a second).
  void sound_tone(unsigned frequency_hz, float duration);
  void stop_sound();

  const MusicSettings& settings() const { return settings_; }
  // The counters as of now (a lazy driver runs the ticks due first).
  QueueCounters counters() const;

 private:
  void append_waiting_for_room(const SoundElement& element);
  void start_if_idle();
  void wait_for_tail();
  bool escape_waiting() const;
  void quit_on_escape();

  Terminal& terminal_;
  AudioDriver& driver_;
  KeyBuffer& keys_;
  MusicSettings settings_;
  SoundQueue queue_;
};

}  // namespace rodev
