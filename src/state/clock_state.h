// The program-wide state record: one instance for the run, every field empty or 0 at start.
#pragma once

#include <string>

#include "state/colour_scheme.h"

namespace rodev {

struct ClockState {
  // Command-line switches: "NC" silences tune, chimes, strokes and the midnight notice;
  // "NT" the per-second tick and the minute beep.
  bool chimes_off = false;
  bool ticks_off = false;

  std::string screen_message;  // at most 60 characters; empty shows the quotation
  std::string alarm_time;      // compared with the whole time text at every poll
  std::string alarm_message;   // at most 60 characters
  int alarm_ringing = 0;       // 1 from the matching poll until the next message box is shown
  float quote_index = 0;       // odd entry 1..199 of the quotation table
  int scheme_counter = 0;      // 0 at start, then 1 or 2
  ColourScheme colours{};
  std::string last_key;  // key text read by the last poll; empty when none was waiting

  // Time pieces of the last reading of the clock.
  int current_hour = 0;            // 0..23 (a reading of 24 is taken as 0)
  std::string minute_text;         // two characters
  std::string second_text;         // two characters
  std::string am_pm_text;          // "am" or "pm"
  std::string chime_minute_text;   // minutes of the poll that handed over to the rollover
  std::string handed_over_minute;  // date and hh:mm of the last minute handed to the rollover
  std::string almanac_date_text;   // date text of the reading the almanac was computed from
};

}  // namespace rodev
