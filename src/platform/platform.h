// Everything the clock touches outside itself, one interface each.
#pragma once

#include "platform/audio_driver.h"
#include "platform/command_processor.h"
#include "platform/random_source.h"
#include "platform/system_clock.h"
#include "platform/terminal.h"

namespace rodev {

struct Platform {
  SystemClock& clock;
  Terminal& terminal;
  AudioDriver& audio;
  CommandProcessor& shell;
  RandomSource& random;
};

}  // namespace rodev
