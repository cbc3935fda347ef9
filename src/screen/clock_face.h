// The fixed part of the clock's screen: the title box and the almanac panel.
//
// The face is painted on a cleared screen in one colour scheme: the title box at rows 1 to 3
// with its shadow, and the almanac panel (shadow, frame, inner panel) at rows 6 to 17 with the
// seven lines of the current almanac inside it. Boxes are rows of blanks; each shadow is
// painted before its box, one row lower and two columns further right.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "almanac/almanac.h"
#include "almanac/almanac_tables.h"
#include "screen/console.h"
#include "state/colour_scheme.h"

namespace rodev {

// One line of the almanac panel, written from (row, column): the label if any, the number if
// any (in the console's number format), then the text, and the line ended.
struct AlmanacPanelLine {
  int row = 0;
  int column = 0;
  std::string_view label;
  std::optional<float> number;
  std::string_view text;
};

// The lines of the panel for `almanac`, top to bottom: the heading, weekday, day of year,
// phase, age, place and declination text. The views point into `almanac` and `tables`.
std::array<AlmanacPanelLine, 7> almanac_panel_lines(const Almanac& almanac,
                                                    const AlmanacTables& tables);

// The weekday_names entry (0..6) of a day count, for any count, negative included.
int weekday_entry(float weekday_count);

// The moon's age rounded to tenths as the panel shows it.
float shown_moon_age(float moon_age);

// Paints the almanac panel (shadow, frame, inner panel and lines) over what is there; leaves
// the colours text_colour on panel_colour in force.
void paint_almanac_panel(Console& console, const ColourScheme& colours, const Almanac& almanac,
                         const AlmanacTables& tables);

// Clears the screen and paints the title box and the almanac panel; leaves the colours
// text_colour on panel_colour in force.
void paint_clock_face(Console& console, const ColourScheme& colours, const Almanac& almanac,
                      const AlmanacTables& tables);

}  // namespace rodev
