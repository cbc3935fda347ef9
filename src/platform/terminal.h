// The terminal as the console sees it: a screen that shows the cell model, a keyboard, and
// the one place where the program's thread blocks.
//
// Every blocking operation of the clock (the one-second wait, waiting for a typed key, waiting
// for the sound player's counters) is one call of `wait`. The real terminal sleeps in poll()
// until the deadline, a key or a wake-up from the sound player; the simulated one jumps its
// virtual clock to the earliest of those.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "platform/cell_grid.h"
#include "platform/time_units.h"

namespace rodev {

// Keys pressed and not yet read, oldest first, each as its key text.
using KeyBuffer = std::deque<std::string>;

// The most keys a wait puts in the buffer: twice a full line entry and its Enter. A paste
// longer than that waits in the terminal until the program has read what went before, so its
// memory stays small whatever its length and nothing of it is lost.
inline constexpr std::size_t key_buffer_capacity = 512;

// Refused keys closer together than this (one system clock tick, longer than a held key's
// repeat) are one run and beep once: a paste far past the end of an entry, or a held key,
// does not beep at every character.
inline constexpr std::int64_t refusal_pause_ns = pit_to_ns(system_clock_tick_pit);

// Thrown out of a wait when the program must end now: a signal from outside, or a terminal
// that is gone (end of file, I/O error), which counts as a hangup. Unwinding restores the
// terminal; the program then ends by `signal_number` when there is one.
struct ProgramEnding {
  int exit_status = 1;
  std::string reason;     // one line for stderr, or empty
  int signal_number = 0;  // the signal to end by, with its default action; 0: exit_status
};

// Thrown out of a wait that reads keys when the user asked to quit in a way the screen
// underneath cannot see: Escape while the terminal is too small to show the face (its notice
// says so), or Escape while a tune holds the program (the tune player throws it). The program
// then ends as Escape at the face ends it, with the farewell. The terminal throws it once in a
// run; a wait that reads no keys (a tune's) leaves it to the next one that does.
struct QuitRequested {};

struct WaitRequest {
  std::optional<std::int64_t> deadline_ns;  // monotonic; nothing: no deadline
  bool wake_on_key = false;                 // a key arriving during the wait ends it
  std::function<bool()> condition;          // ends the wait once it holds; may be empty
};

class Terminal {
 public:
  virtual ~Terminal() = default;

  // The screen model to show. The terminal renders it before every wait.
  virtual void attach_screen(const CellGrid& grid) = 0;

  // Monotonic clock in nanoseconds, and the origin of the 18.2 Hz tick grid.
  virtual std::int64_t monotonic_ns() = 0;
  virtual std::int64_t tick_origin_ns() = 0;

  // Shows the attached screen, then blocks as `request` says. Keys read meanwhile are
  // appended to `keys` while it holds fewer than `key_buffer_capacity`. Checks
  // `request.condition` first and whenever `wake` is called.
  virtual void wait(const WaitRequest& request, KeyBuffer& keys) = 0;

  // Wakes a `wait` so it checks its condition again. Safe to call from any thread.
  virtual void wake() = 0;

  // Sounds the terminal's bell.
  virtual void beep() = 0;

  // Hands the terminal back in its normal modes (cursor shown, keys cooked) for a program
  // that runs in it, and takes it again afterwards with a full repaint.
  virtual void release() = 0;
  virtual void reclaim() = 0;
};

}  // namespace rodev
