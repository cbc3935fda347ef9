#include "core/start_up.h"

#include "core/main_cycle.h"
#include "core/switches.h"
#include "core/title_screen.h"
#include "platform/pc_colours.h"
#include "sound/chimes.h"

namespace rodev {

namespace {

// The title screen, the first almanac and the main cycle, up to the quit.
void show_title_and_run(Program& program) {
  show_title_screen(program.console);
  if (!program.state.chimes_off) program.sound.play_music(start_up_tune);
  program.console.wait_or_key(1);
  renew_almanac(program, program.platform.clock.read());
  main_cycle(program);
}

}  // namespace

void start_up(Program& program, std::string_view command_text) {
  read_switches(command_text, program.state);
  program.platform.random.seed(program.platform.clock.read().seconds_since_midnight);
  try {
    show_title_and_run(program);
  } catch (const QuitRequested&) {
    // Escape under the small terminal's notice, from whatever screen was underneath.
  }
  quit_program(program);
}

void quit_program(Program& program) {
  show_title_screen(program.console);
  program.console.wait_or_key(1);
  // Plain colours for whatever the terminal shows after the clock.
  program.console.set_colours(pc_colour::white, pc_colour::black, pc_colour::black);
  program.sound.stop_sound();
}

}  // namespace rodev
