// The whole program on the simulated platform: a Program wired to virtual time, a console
// whose cells tests read back, and a tone generator that records every change.
#pragma once

#include <cstdint>
#include <string>

#include "almanac/almanac_tables.h"
#include "core/program.h"
#include "core/start_up.h"
#include "platform/sim/sim_platform.h"
#include "screen/console.h"
#include "sound/tune_player.h"
#include "support/time_zone_guard.h"

namespace rodev::testing {

struct SimulatedProgram {
  // Starts the wall clock at the given local date and time (zone UTC unless told otherwise).
  SimulatedProgram(int year, int month, int day, int hours, int minutes, int seconds,
                   int milliseconds = 0, const char* zone = "UTC")
      : zone_guard(zone),
        sim(local_instant_ns(year, month, day, hours, minutes, seconds, milliseconds)),
        platform(sim.platform()),
        console(sim.terminal),
        sound(sim.terminal, sim.audio, console.keyboard()),
        program{platform, console, sound, load_almanac_tables()} {}

  // Starts the wall clock at an instant (ns since the epoch), read in `zone`: for the times a
  // zone names twice or not at all.
  SimulatedProgram(std::int64_t start_realtime_ns, const char* zone)
      : zone_guard(zone),
        sim(start_realtime_ns),
        platform(sim.platform()),
        console(sim.terminal),
        sound(sim.terminal, sim.audio, console.keyboard()),
        program{platform, console, sound, load_almanac_tables()} {}

  SimWorld& world() { return sim.world; }

  // Runs the program from its start for `seconds` of virtual time, with `command` as its
  // command text. True when it quit before the time was up.
  bool run_for(double seconds, const char* command = "NC NT") {
    sim.world.end_at_pit(seconds_to_pit(seconds));
    try {
      start_up(program, command);
      return true;
    } catch (const SimulationEnded&) {
      return false;
    }
  }
  const CellGrid& screen() const { return console.cells(); }
  // Text of `length` cells of `row` from `column`.
  std::string text_at(int row, int column, int length) const {
    return screen().row_text(row).substr(static_cast<std::size_t>(column - 1),
                                         static_cast<std::size_t>(length));
  }

  TimeZoneGuard zone_guard;
  SimPlatform sim;
  Platform platform;
  Console console;
  TunePlayer sound;
  Program program;
};

}  // namespace rodev::testing
