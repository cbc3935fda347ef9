// The simulated platform: the whole program runs on it in-process, on virtual time.
//
// Virtual time is counted in pit units (1/1193180 s) from 0, so player ticks (2048 units) and
// the 18.2 Hz grid (65536 units) are exact. A wait jumps the clock to the earliest of its
// deadline, the next scripted key and the next player tick while the player runs; nothing
// sleeps. The wall clock is the virtual monotonic time plus a start instant and an offset that
// tests (or the set-time command) can step, formatted in the zone TZ names.
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/audio_driver.h"
#include "platform/command_processor.h"
#include "platform/platform.h"
#include "platform/random_source.h"
#include "platform/system_clock.h"
#include "platform/terminal.h"

namespace rodev {

// Thrown out of a wait when virtual time reaches the end the test set, or when a wait could
// never end (no deadline, no key to come, no sound playing).
struct SimulationEnded {
  std::string why;
};

// A change of the simulated tone generator: from `pit` on it sounds `frequency_hz` (0: silent).
struct ToneChange {
  std::int64_t pit = 0;
  unsigned frequency_hz = 0;
};

// An element start that rings the bell where the bell stands in for the speaker.
struct BellStart {
  std::int64_t pit = 0;
  BellCue cue = BellCue::none;
};

class SimWorld {
 public:
  // `start_realtime_ns`: the wall-clock instant (ns since the epoch) at virtual time 0.
  explicit SimWorld(std::int64_t start_realtime_ns);

  std::int64_t now_pit() const { return now_pit_; }
  std::int64_t monotonic_ns() const;
  std::int64_t realtime_ns() const;

  // Steps the wall clock (as a user setting the system time would); monotonic time is untouched.
  void step_wall_clock(std::int64_t delta_ns) { wall_offset_ns_ += delta_ns; }

  // Virtual time at which every wait ends by throwing SimulationEnded.
  void end_at_pit(std::int64_t pit) { end_pit_ = pit; }

  // At virtual time `pit` the process stands still for `length_pit` (a stop, a freezer, a
  // paused machine): no wait returns meanwhile and no player tick runs; at the end, the ticks
  // due meanwhile are run at once, as a driver catching up runs them.
  void freeze_at(std::int64_t pit, std::int64_t length_pit) {
    freeze_pit_ = std::max(pit, now_pit_);
    freeze_length_pit_ = length_pit;
  }

  // Queues a key that goes down at virtual time `pit` (keys at the same time keep their order).
  void press_key_at(std::int64_t pit, std::string key);
  // Queues the characters of `text` as keys, one every `spacing_pit` from `pit` on.
  void type_at(std::int64_t pit, const std::string& text, std::int64_t spacing_pit = 2000);
  // Called at each wait that reaches a key-free moment with no key queued; may queue keys.
  // Lets a test answer what the screen shows. Optional.
  std::function<void(SimWorld&)> on_idle;

  bool keys_pending() const { return !scripted_keys_.empty(); }

  // From virtual time `pit` on, the first wait that reads keys throws QuitRequested, as the
  // real terminal does for Escape under its small-terminal notice.
  void request_quit_at(std::int64_t pit) { quit_pit_ = pit; }

  // Sound: the driver side.
  void attach_player(TickedPlayer& player) { player_ = &player; }
  void detach_player() {
    player_ = nullptr;
    player_ticking_ = false;
  }
  void start_player();
  void silence_player();
  bool player_running() const { return player_ticking_; }
  const std::vector<ToneChange>& tone_changes() const { return tone_changes_; }
  void clear_tone_changes() {
    tone_changes_.clear();
    bell_starts_.clear();
  }
  const std::vector<BellStart>& bell_starts() const { return bell_starts_; }

  // Rendering: every wait shows the attached screen first; `on_render` sees it then.
  std::function<void(const CellGrid&, std::int64_t pit)> on_render;
  int beeps = 0;
  int releases = 0;  // times the terminal was handed to a shell

  // The heart of the simulated terminal's wait.
  void wait(const WaitRequest& request, KeyBuffer& keys, const CellGrid* screen);

 private:
  void advance_to(std::int64_t pit, KeyBuffer& keys, bool& key_arrived);
  void run_player_tick(bool heard);
  void thaw();

  std::int64_t now_pit_ = 0;
  std::int64_t start_realtime_ns_;
  std::int64_t wall_offset_ns_ = 0;
  std::int64_t end_pit_ = INT64_MAX;
  std::int64_t quit_pit_ = INT64_MAX;
  std::int64_t freeze_pit_ = INT64_MAX;
  std::int64_t freeze_length_pit_ = 0;
  std::multimap<std::int64_t, std::string> scripted_keys_;
  TickedPlayer* player_ = nullptr;
  bool player_ticking_ = false;
  std::int64_t next_player_tick_pit_ = 0;
  unsigned frequency_hz_ = 0;
  std::vector<ToneChange> tone_changes_;
  std::vector<BellStart> bell_starts_;
};

class SimTerminal final : public Terminal {
 public:
  explicit SimTerminal(SimWorld& world) : world_(world) {}
  void attach_screen(const CellGrid& grid) override { screen_ = &grid; }
  std::int64_t monotonic_ns() override { return world_.monotonic_ns(); }
  std::int64_t tick_origin_ns() override { return 0; }
  void wait(const WaitRequest& request, KeyBuffer& keys) override {
    world_.wait(request, keys, screen_);
  }
  void wake() override {}
  void beep() override { ++world_.beeps; }
  void release() override { ++world_.releases; }
  void reclaim() override {}

 private:
  SimWorld& world_;
  const CellGrid* screen_ = nullptr;
};

// The clock's own time, kept as an offset on the simulated wall clock (never the machine's).
class SimClock final : public SystemClock {
 public:
  explicit SimClock(SimWorld& world) : world_(world) {}
  ClockReading read() override;
  bool set_time(int hours, int minutes, int seconds, int hundredths) override;
  bool set_date(int year, int month, int day) override;
  bool set_date_and_time(int year, int month, int day, int hours, int minutes, int seconds,
                         int hundredths) override;

 private:
  SimWorld& world_;
};

class SimAudio final : public AudioDriver {
 public:
  explicit SimAudio(SimWorld& world) : world_(world) {}
  void attach(TickedPlayer& player) override { world_.attach_player(player); }
  void detach() override { world_.detach_player(); }
  void player_started() override { world_.start_player(); }
  void silence() override { world_.silence_player(); }

 private:
  SimWorld& world_;
};

// Scripted draws first, then a fixed sequence; records the seed it was given.
class SimRandom final : public RandomSource {
 public:
  void seed(float seconds) override { seeds.push_back(seconds); }
  float next() override;
  std::deque<float> scripted;
  std::vector<float> seeds;

 private:
  std::uint32_t state_ = 12345;
};

class SimShell final : public CommandProcessor {
 public:
  Result<Done> run_interactive_shell() override;
  int runs = 0;
  bool fail = false;                    // pretend the shell cannot start
  std::function<void()> while_running;  // what the "user" does in the shell (e.g. wait)
};

// All the simulated pieces together.
struct SimPlatform {
  explicit SimPlatform(std::int64_t start_realtime_ns)
      : world(start_realtime_ns), terminal(world), clock(world), audio(world) {}
  SimWorld world;
  SimTerminal terminal;
  SimClock clock;
  SimAudio audio;
  SimShell shell;
  SimRandom random;
  Platform platform() { return Platform{clock, terminal, audio, shell, random}; }
};

// ns since the epoch of a local date and time in the zone TZ names (for test set-up).
std::int64_t local_instant_ns(int year, int month, int day, int hours, int minutes, int seconds,
                              int milliseconds = 0);

// Pit units in `seconds` seconds (rounded down).
std::int64_t seconds_to_pit(double seconds);

}  // namespace rodev
