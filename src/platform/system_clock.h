// The system clock as the program sees it: texts of the local time and date, and setting them.
#pragma once

#include <string>

namespace rodev {

// One reading of the clock, all fields from the same instant.
struct ClockReading {
  std::string
      time_text;  // hh:mm:ss, rounded to the nearest second; "24:00:00" in a day's last half second
  std::string date_text;  // mm-dd-yyyy
  float seconds_since_midnight = 0;
};

class SystemClock {
 public:
  virtual ~SystemClock() = default;

  virtual ClockReading read() = 0;

  // Sets the time of day, keeping the date. Returns false when the clock refuses the values.
  virtual bool set_time(int hours, int minutes, int seconds, int hundredths) = 0;
  // Sets the date, keeping the time of day. Returns false when the clock refuses the values.
  virtual bool set_date(int year, int month, int day) = 0;
  // Sets the date and the time of day at once, whatever today's date is. Returns false when the
  // clock refuses the values.
  virtual bool set_date_and_time(int year, int month, int day, int hours, int minutes, int seconds,
                                 int hundredths) = 0;
};

}  // namespace rodev
