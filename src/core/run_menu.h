// The menu: five numbered commands, opened by any key but Escape at the clock face.
#pragma once

#include "core/program.h"
#include "state/cycle_step.h"

namespace rodev {

CycleStep run_menu(Program& program);

}  // namespace rodev
