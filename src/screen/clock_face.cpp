// Painting the clock face: boxes of blanks, then the almanac lines over the inner panel.
#include "screen/clock_face.h"

#include <cmath>
#include <cstddef>
#include <string>

#include "screen/boxes.h"

namespace rodev {
namespace {

constexpr std::string_view title_text = " Quorval Rodev Ezavu ";

// The title box with its shadow; the title, as wide as the box, fills its row 2.
void paint_title_box(Console& console, const ColourScheme& colours) {
  paint_shadowed_box(console, 1, 3, 30, 21, colours.text_colour, colours.panel_colour);
  console.move_cursor(2, 30);
  console.write_text(title_text, true);
}

// The almanac panel: shadow, frame and inner panel, before any of its lines.
void paint_almanac_boxes(Console& console, const ColourScheme& colours) {
  paint_shadowed_box(console, 6, 16, 20, 40, colours.frame_colour, colours.frame_colour);
  console.set_colours(colours.panel_colour, colours.panel_colour);
  write_blank_rows(console, 7, 15, 22, 36);
}

// Writes one panel line at its place and ends the line after its value.
void write_panel_line(Console& console, const AlmanacPanelLine& line) {
  console.move_cursor(line.row, line.column);
  if (!line.label.empty()) console.write_text(line.label, false);
  if (line.number) console.write_number(*line.number, false);
  console.write_text(line.text, true);
}

}  // namespace

int weekday_entry(float weekday_count) {
  const double d = weekday_count;
  return static_cast<int>(std::lround(d - 7.0 * std::floor(d / 7.0)));
}

float shown_moon_age(float moon_age) {
  return static_cast<float>(std::floor(10.0 * static_cast<double>(moon_age) + 0.5) / 10.0);
}

std::array<AlmanacPanelLine, 7> almanac_panel_lines(const Almanac& almanac,
                                                    const AlmanacTables& tables) {
  const auto entry = [](float index) { return static_cast<std::size_t>(std::lround(index)); };
  return {{
      {7, 36, "", std::nullopt, "ALMANAC"},
      {9, 25, "Day of Week: ", std::nullopt,
       tables.weekday_names[static_cast<std::size_t>(weekday_entry(almanac.weekday_count))]},
      {10, 25, "Day of year: ", almanac.day_of_year, ""},
      {12, 25, "Moon Phase: ", std::nullopt, tables.phase_names[entry(almanac.phase_index)]},
      {13, 25, "Moon's Age: ", shown_moon_age(almanac.moon_age), "days"},
      {14, 25, "Moon's Place: ", std::nullopt, tables.sign_names[entry(almanac.sign_index)]},
      {15, 32, "", std::nullopt, almanac.declination_text},
  }};
}

void paint_clock_face(Console& console, const ColourScheme& colours, const Almanac& almanac,
                      const AlmanacTables& tables) {
  console.set_colours(colours.text_colour, colours.screen_colour, colours.screen_colour);
  console.clear_screen();
  paint_title_box(console, colours);
  paint_almanac_panel(console, colours, almanac, tables);
}

void paint_almanac_panel(Console& console, const ColourScheme& colours, const Almanac& almanac,
                         const AlmanacTables& tables) {
  paint_almanac_boxes(console, colours);
  console.set_colours(colours.text_colour, colours.panel_colour);
  for (const AlmanacPanelLine& line : almanac_panel_lines(almanac, tables)) {
    write_panel_line(console, line);
  }
}

}  // namespace rodev
