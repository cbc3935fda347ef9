// The menu screen, the reading of the choice and the hand-off to the chosen command.
#include "menu/run_menu.h"

#include <array>

#include "menu/alarm_setting.h"
#include "menu/choice_number.h"
#include "menu/command_shell.h"
#include "menu/menu_colours.h"
#include "menu/message_box.h"
#include "menu/time_date_entry.h"
#include "platform/key_codes.h"

namespace rodev {
namespace {

struct MenuLine {
  int row;
  int column;
  const char* text;
};

constexpr std::array<MenuLine, 6> menu_lines{{
    {8, 20, "Would you like to:"},
    {10, 25, "1  Leave a Screen Message"},
    {11, 25, "2  DOS Shell"},
    {12, 25, "3  Enter New Time/Date"},
    {13, 25, "4  Set Alarm"},
    {14, 25, "5  Quit"},
}};

// Shows the menu and reads the choice typed at row 15, column 25.
float ask_for_choice(Console& console) {
  console.set_colours(menu_foreground, menu_background);
  console.clear_screen();
  for (const MenuLine& line : menu_lines) {
    console.move_cursor(line.row, line.column);
    console.write_text(line.text, true);
  }
  console.move_cursor(15, 25);
  // The choice is numeric state, so it is held in single precision before it is compared.
  return static_cast<float>(read_choice_number(console.read_line()));
}

}  // namespace

CycleStep run_menu(Program& program) {
  for (;;) {
    if (program.state.last_key == keys::character(keys::escape)) return CycleStep::quit;
    const float choice = ask_for_choice(program.console);
    if (choice == 1) {
      enter_screen_message(program);
      return CycleStep::repaint;
    }
    if (choice == 2) {
      run_command_shell(program);
      return CycleStep::repaint;
    }
    if (choice == 3 && enter_time_and_date(program)) return CycleStep::new_almanac;
    if (choice == 4) {
      set_alarm(program);
      return CycleStep::repaint;
    }
    if (choice == 5) return CycleStep::quit;
  }
}

}  // namespace rodev
