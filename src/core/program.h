// The program as a whole: its platform, console, sound and the state every routine works on.
// One instance for the run; routines take it and touch the fields their job names.
#pragma once

#include "almanac/almanac.h"
#include "almanac/almanac_tables.h"
#include "platform/platform.h"
#include "screen/console.h"
#include "sound/tune_player.h"
#include "state/clock_state.h"

namespace rodev {

struct Program {
  Platform& platform;
  Console& console;
  TunePlayer& sound;
  const AlmanacTables& tables;
  ClockState state{};
  Almanac almanac{};
};

}  // namespace rodev
