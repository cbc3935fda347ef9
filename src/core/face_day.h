// The day the face shows: the date box, the weekday, the day of the year and the moon all
// belong to the time the time box shows.
#pragma once

#include "core/program.h"
#include "platform/system_clock.h"

namespace rodev {

// `reading` as the face shows it. The clock reads the last half second of a day as 24:00:00
// on that day's date; the time box shows it as 12:00:00 am, the midnight that begins the next
// day, so the face takes it as 00:00:00 of the next day.
ClockReading face_reading(const ClockReading& reading);

// Computes the almanac for the date and hour of `face` (a face reading) and notes its date.
void compute_face_almanac(Program& program, const ClockReading& face);

// The almanac panel and the date box for the day of `face`, once the time box shows a time of
// another day than the face does (a minute that turned at midnight): computes the almanac and
// paints the two in the colours of the face. Returns whether it did.
bool show_new_day(Program& program, const ClockReading& face);

}  // namespace rodev
