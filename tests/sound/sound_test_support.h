// Helpers shared by the sound tests: a simulated platform with a tune player on it, and the
// recorded tone changes turned into runs of tone and silence measured in player ticks.
#pragma once

#include <cmath>
#include <cstdint>
#include <ostream>
#include <vector>

#include "platform/sim/sim_platform.h"
#include "platform/time_units.h"
#include "sound/tune_player.h"

namespace rodev::testing {

// A run of one frequency (0: silence) lasting `ticks` player ticks.
struct ToneRun {
  unsigned frequency_hz;
  std::int64_t ticks;
  bool operator==(const ToneRun&) const = default;
};

inline void PrintTo(const ToneRun& run, std::ostream* out) {
  *out << run.frequency_hz << "Hz x" << run.ticks;
}

// Consecutive tone changes as runs, from the first change to `end_pit`.
inline std::vector<ToneRun> tone_runs(const std::vector<ToneChange>& changes,
                                      std::int64_t end_pit) {
  std::vector<ToneRun> runs;
  for (std::size_t i = 0; i < changes.size(); ++i) {
    const std::int64_t until = i + 1 < changes.size() ? changes[i + 1].pit : end_pit;
    const std::int64_t ticks = (until - changes[i].pit) / player_tick_pit;
    if (!runs.empty() && runs.back().frequency_hz == changes[i].frequency_hz) {
      runs.back().ticks += ticks;
    } else if (ticks > 0) {
      runs.push_back({changes[i].frequency_hz, ticks});
    }
  }
  return runs;
}

// Milliseconds in `ticks` player ticks, to the nearest one.
inline long ticks_to_ms(std::int64_t ticks) {
  return std::lround(static_cast<double>(ticks * player_tick_pit) * 1000.0 / pit_hz);
}

// A simulated platform with a tune player, as the program would hold them.
struct SoundRig {
  SoundRig() : sim(local_instant_ns(2024, 3, 5, 10, 0, 0)), player(sim.terminal, sim.audio, keys) {}

  std::int64_t tick_now() const { return sim.world.now_pit() / player_tick_pit; }

  // Lets virtual time run until the player has stopped by itself.
  void run_until_idle() {
    KeyBuffer ignored;
    sim.terminal.wait(
        WaitRequest{std::nullopt, false, [this] { return !sim.world.player_running(); }}, ignored);
  }
  // Lets virtual time run until `pit`.
  void run_until_pit(std::int64_t pit) {
    KeyBuffer ignored;
    sim.terminal.wait(WaitRequest{pit_to_ns(pit) + 1, false, {}}, ignored);
  }

  SimPlatform sim;
  KeyBuffer keys;
  TunePlayer player;
};

}  // namespace rodev::testing
