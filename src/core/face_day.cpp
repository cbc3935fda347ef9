/*
 * Turns a clock reading into the day the face shows and keeps the almanac in step with it. The
 * almanac and its noted date change together, and that date decides whether a later reading needs
 * a new almanac.
 */
#include "core/face_day.h"

#include "platform/calendar.h"
#include "screen/clock_face.h"
#include "screen/readouts.h"

namespace rodev {

ClockReading face_reading(const ClockReading& reading) {
  if (reading.time_text != "24:00:00") return reading;
  const auto date = read_date_text(reading.date_text);
  if (!date) return reading;
  ClockReading face = reading;
  // 24:00:00 on 12-31-1999 becomes 00:00:00 on 01-01-2000.
  face.date_text = date_text_of(next_day(*date));
  face.time_text = "00:00:00";
  return face;
}

void compute_face_almanac(Program& program, const ClockReading& face) {
  compute_almanac(program.almanac, program.tables, face.date_text, face.time_text);
  program.state.almanac_date_text = face.date_text;
}

bool show_new_day(Program& program, const ClockReading& face) {
  if (face.date_text == program.state.almanac_date_text) return false;
  compute_face_almanac(program, face);
  const ColourScheme& colours = program.state.colours;
  paint_almanac_panel(program.console, colours, program.almanac, program.tables);
  // The readout colours stay set on return, as they do after a full repaint.
  program.console.set_colours(colours.text_colour, colours.readout_colour);
  show_date_text(program.console, program.almanac, program.tables, face.date_text);
  return true;
}

}  // namespace rodev
