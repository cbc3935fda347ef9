// Placeholder until the menu lands: Escape quits, anything else repaints.
#include "menu/run_menu.h"

namespace rodev {

CycleStep run_menu(Program& program) {
  if (program.state.last_key == std::string(1, '\x1b')) return CycleStep::quit;
  return CycleStep::repaint;
}

}  // namespace rodev
