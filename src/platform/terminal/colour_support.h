// How the console's colour numbers show on the terminal at hand.
//
// The console numbers colours in the PC order (0 black, 1 blue, 2 green, 3 cyan, 4 red,
// 5 magenta, 6 brown, 7 white, 8 to 15 their bright forms); foregrounds 16 to 31 are 0 to 15
// blinking and backgrounds 8 to 15 show as 0 to 7. Terminals number their colours in the ANSI
// order (1 red, 4 blue), have 16 or more, only 8 (bright foregrounds then come from bold), or
// none at all: then the screen's own colour shows in the terminal's normal video and every
// other coloured background (a panel, a box) in reverse video, so the boxes stand out from the
// screen; black (a shadow) stays in normal video.
#pragma once

#include <string_view>

namespace rodev {

enum class ColourSupport { none, eight, sixteen };

// The colour support of a terminal from its terminfo figures: whether it has colours at all,
// how many, and how many colour pairs it can define.
ColourSupport compute_colour_support(bool has_colours, int colours, int colour_pairs);

// Whether the user asked for no colour: NO_COLOR set and not empty, as terminal programs
// agree. The clock then shows as on a terminal without colours.
bool colour_refused(const char* no_color_setting);

// Terminal colour numbers in the ANSI order, as the terminal library counts them.
namespace ansi_colour {
inline constexpr short black = 0, red = 1, green = 2, yellow = 3, blue = 4, magenta = 5, cyan = 6,
                       white = 7;
}

// What one cell's colours become on the terminal.
struct CellLook {
  short foreground = ansi_colour::white;  // terminal colour number (0..15, or 0..7 with eight)
  short background = ansi_colour::black;  // terminal colour number 0..7
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool uses_colour = true;  // false: show in the terminal's own colours with the attributes
  friend bool operator==(const CellLook&, const CellLook&) = default;
};

// The terminal colour number of PC colour `pc` (0..15).
short ansi_from_pc_colour(int pc);

// How a cell written in `foreground` (0..31) on `background` (0..15) shows, on a screen whose
// own colour is `screen_background` (0..15; it matters only without colours).
CellLook cell_look(ColourSupport support, int foreground, int background,
                   int screen_background = 0);

}  // namespace rodev
