#include "menu/menu_screen.h"

#include <array>

#include "menu/choice_number.h"
#include "menu/menu_colours.h"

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

}  // namespace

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

}  // namespace rodev
