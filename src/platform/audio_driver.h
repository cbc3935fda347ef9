// The link between the sound player (a pure state machine advanced by player ticks) and
// whatever drives it: an audio device thread, a timer thread, or the simulation.
#pragma once

#include <cstdint>

#include "platform/time_units.h"

namespace rodev {

// Where the terminal's bell stands in for the speaker, what an element's start rings.
//   none           ticks, the minute beep, rests, gaps, and a stroke's second note
//   in_bell_mode   each note of the start-up tune and the chimes, the first of a stroke: rung
//                  when the clock rings the bell instead of sounding tones
//   always         each note of the alarm tune: rung also when no device plays, so that an
//                  alarm is never silent
enum class BellCue : std::uint8_t { none, in_bell_mode, always };

// A tick run later than this after its moment (the process was stopped, frozen, or its
// machine paused) is passed unheard: a note, a stroke or a bell that late is not sounded, and
// the tune goes on from what is due now.
inline constexpr std::int64_t late_tick_limit_ns = 100 * nanoseconds_per_millisecond;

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
  // Runs one tick whose moment passed long ago (the process was stopped or frozen): the queue
  // moves on exactly as `advance_tick` moves it, but the element sounding, and one it starts,
  // are not heard to their end and ring no bell. Returns the frequency, 0 while unheard.
  virtual unsigned pass_tick() = 0;
  // The bell of the element that the last `advance_tick` started (none when it started none).
  virtual BellCue started_bell() const { return BellCue::none; }
  // Whether an element still to start rings the bell at `cue` or above.
  virtual bool bell_ahead(BellCue) const { return false; }
  // Ticks that may run before one of them changes what a waiter or a bell can see: the tick
  // at which the element now sounding has one tick left, or the one that starts the next.
  virtual unsigned ticks_to_next_change() const { return 1; }

  // For a driver that renders sound ahead of the ticks. Elements are numbered in the order
  // they were appended; `next_serial` is the number of the next element to start and
  // `end_serial` one past the last appended. `waiting_element` gives an element that has not
  // started yet (false for any other number).
  struct Element {
    unsigned frequency_hz = 0;
    unsigned ticks = 0;
  };
  virtual std::uint64_t next_serial() const { return 0; }
  virtual std::uint64_t end_serial() const { return 0; }
  virtual bool waiting_element(std::uint64_t, Element&) const { return false; }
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
  // Elements were appended while the player ran (a tune queued behind another's tail).
  virtual void elements_queued() {}

  // The program is about to read or change the queue: a driver that keeps time lazily runs
  // the ticks that are due by now first. Drivers whose thread ticks in time do nothing.
  virtual void catch_up() {}
  // While `awaited` holds, the program waits on the player's counters, and the driver's ticks
  // must fall in real time so that the wait ends on time.
  virtual void set_awaited(bool) {}
};

}  // namespace rodev
