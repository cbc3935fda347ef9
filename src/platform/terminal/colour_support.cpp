// Mapping the console's colour numbers to what the terminal can show.
#include "platform/terminal/colour_support.h"

namespace rodev {

// Counts between the steps fall to the lower one: 10 colours give eight, and 8 colours with a
// single pair give none.
ColourSupport compute_colour_support(bool has_colours, int colours, int colour_pairs) {
  if (!has_colours || colours < 8 || colour_pairs < 2) return ColourSupport::none;
  if (colours >= 16) return ColourSupport::sixteen;
  return ColourSupport::eight;
}

bool colour_refused(const char* no_color_setting) {
  return no_color_setting != nullptr && *no_color_setting != '\0';
}

short ansi_from_pc_colour(int pc) {
  // The PC puts blue in bit 0 and red in bit 2; ANSI puts red in bit 0 and blue in bit 2.
  static constexpr short dark[8] = {ansi_colour::black,  ansi_colour::blue, ansi_colour::green,
                                    ansi_colour::cyan,   ansi_colour::red,  ansi_colour::magenta,
                                    ansi_colour::yellow, ansi_colour::white};
  const int bright = (pc & 8) != 0 ? 8 : 0;
  // PC colour 12 has low bits 4, red, which is ANSI 1; its bright bit adds 8, giving 9.
  return static_cast<short>(dark[pc & 7] + bright);
}

CellLook cell_look(ColourSupport support, int foreground, int background, int screen_background) {
  CellLook look;
  // Bit 4 of the foreground is blink, not colour: 20 is blinking red (16 + 4).
  look.blink = (foreground & 16) != 0;
  const int pc_foreground = foreground & 15;
  const int pc_background = background & 7;
  switch (support) {
    case ColourSupport::sixteen:
      look.foreground = ansi_from_pc_colour(pc_foreground);
      look.background = ansi_from_pc_colour(pc_background);
      break;
    case ColourSupport::eight:
      look.foreground = ansi_from_pc_colour(pc_foreground & 7);
      look.background = ansi_from_pc_colour(pc_background);
      // Brightness has no colour number here, so bold carries it: 12 becomes red in bold.
      look.bold = pc_foreground >= 8;
      break;
    case ColourSupport::none:
      look.uses_colour = false;
      // Reverse marks only a background that stands out. On a screen of background 1, a cell on 7
      // is reversed, while cells on 1 or 0 are not.
      look.reverse = pc_background != 0 && pc_background != (screen_background & 7);
      look.bold = pc_foreground >= 8;
      look.foreground = ansi_colour::white;
      look.background = ansi_colour::black;
      break;
  }
  return look;
}

}  // namespace rodev
