// The hand-off from the menu's choice to the chosen command.
#include "core/run_menu.h"

#include "menu/alarm_setting.h"
#include "menu/command_shell.h"
#include "menu/menu_screen.h"
#include "menu/message_box.h"
#include "menu/time_date_entry.h"
#include "platform/key_codes.h"

namespace rodev {

CycleStep run_menu(Program& program) {
  for (;;) {
    // last_key holds the key that ended the poll, so Escape quits before the menu is asked for.
    if (program.state.last_key == keys::character(keys::escape)) return CycleStep::quit;
    const float choice = ask_for_choice(program.console);
    if (choice == 1) {
      enter_screen_message(program.console, program.state);
      return CycleStep::repaint;
    }
    // A repaint is enough even if midnight passed in the shell, because main_cycle compares the
    // dates itself.
    if (choice == 2) {
      run_command_shell(program.console, program.sound, program.platform);
      return CycleStep::repaint;
    }
    // When the entry returns false, no later test matches and the loop asks again, as for a choice
    // of 0.
    if (choice == 3 &&
        enter_time_and_date(program.console, program.platform.clock, program.almanac)) {
      return CycleStep::new_almanac;
    }
    if (choice == 4) {
      set_alarm(program.console, program.state);
      return CycleStep::repaint;
    }
    if (choice == 5) return CycleStep::quit;
  }
}

}  // namespace rodev
