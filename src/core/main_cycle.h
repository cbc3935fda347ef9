// The clock's heart: repaint the whole face, then poll the clock about once a second until a
// routine it handed control to asks for something else.
#pragma once

#include "core/program.h"
#include "state/cycle_step.h"

namespace rodev {

// Runs the cycle until a routine returns quit; returns then (the caller says farewell).
void main_cycle(Program& program);

// The top of the cycle: the next colour scheme, the face, the message or quotation box, the
// time and date boxes and the status line. Plays the alarm tune when the alarm is ringing.
void repaint_clock(Program& program);

// Computes the almanac for `reading`, notes its date and draws a quotation: at start-up, after
// every full hour, after a new time or date, and whenever the clock reads another day.
void renew_almanac(Program& program, const ClockReading& reading);

// Polls until control leaves the poll: returns the step a routine asked for, or repaint when
// the alarm fired.
CycleStep poll_clock(Program& program);

}  // namespace rodev
