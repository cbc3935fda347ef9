// The link between the sound player (a pure state machine advanced by player ticks) and
// whatever drives it: an audio device thread, a timer thread, or the simulation.
#pragma once

namespace rodev {

// What an audio driver advances: the sound player, one player tick at a time.
// Called from the driver's thread; the implementation synchronises with the program's thread.
class TickedPlayer {
 public:
  virtual ~TickedPlayer() = default;
  // True while the player runs (has an element sounding or waiting).
  virtual bool running() const = 0;
  // Runs one player tick and returns the tone generator's frequency from this tick on, in Hz
  // (0: silent). After the tick that finds the queue empty, `running` is false.
  virtual unsigned advance_tick() = 0;
};

class AudioDriver {
 public:
  virtual ~AudioDriver() = default;
  // The player the driver advances; set once, before the first `player_started`.
  virtual void attach(TickedPlayer& player) = 0;
  // The player is going away: the driver lets go of it (after `silence`).
  virtual void detach() = 0;
  // The player has just started: the first tick follows one player tick from now.
  virtual void player_started() = 0;
  // The queue was emptied by stop_sound: silence now, stop ticking.
  virtual void silence() = 0;
};

}  // namespace rodev
