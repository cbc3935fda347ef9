// A user at the simulated keyboard who reads the screen before typing.
//
// The script is a list of exchanges: "when the screen shows this text here, type that". Each
// time the program waits with no key on the way, the user looks at the screen; if it shows the
// next exchange's text, the reply is typed (after a delay, if the exchange has one) and the
// script moves on. Otherwise nothing is typed: a timed pause then runs out by itself, and a
// wait for a key that never comes ends the simulation, which the test reports with the screen.
#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cell_grid.h"
#include "platform/sim/sim_platform.h"
#include "support/program_fixture.h"

namespace rodev::testing {

struct Exchange {
  int row;
  int column;
  std::string shown;  // text that must stand at row, column
  std::string reply;  // keys typed in answer ("\r" is Enter); may be empty
  double delay_seconds = 0;
};

class ScriptedUser {
 public:
  ScriptedUser(SimulatedProgram& simulated, std::vector<Exchange> script)
      : simulated_(simulated), script_(std::move(script)) {
    simulated_.world().on_idle = [this](SimWorld& world) { look_and_type(world); };
  }
  ~ScriptedUser() { simulated_.world().on_idle = nullptr; }
  ScriptedUser(const ScriptedUser&) = delete;
  ScriptedUser& operator=(const ScriptedUser&) = delete;

  bool finished() const { return next_ == script_.size(); }
  std::size_t exchanges_done() const { return next_; }
  // Virtual time (pit) at which exchange `index` was recognised on the screen.
  std::int64_t seen_at(std::size_t index) const { return seen_at_.at(index); }

  // The screen as text with the script's progress, for failure messages.
  std::string transcript() const {
    std::ostringstream out;
    out << "exchanges done: " << next_ << " of " << script_.size() << "\n";
    if (!finished()) {
      const Exchange& wanted = script_[next_];
      out << "waiting for \"" << wanted.shown << "\" at " << wanted.row << "," << wanted.column
          << "\n";
    }
    for (int row = 1; row <= CellGrid::rows; ++row)
      out << "|" << simulated_.screen().row_text(row) << "|\n";
    return out.str();
  }

 private:
  void look_and_type(SimWorld& world) {
    if (finished()) return;
    const Exchange& wanted = script_[next_];
    if (!shows(wanted)) return;
    seen_at_.push_back(world.now_pit());
    ++next_;
    world.type_at(world.now_pit() + seconds_to_pit(wanted.delay_seconds), wanted.reply);
  }

  bool shows(const Exchange& wanted) const {
    const std::string row = simulated_.screen().row_text(wanted.row);
    const auto from = static_cast<std::size_t>(wanted.column - 1);
    return row.compare(from, wanted.shown.size(), wanted.shown) == 0;
  }

  SimulatedProgram& simulated_;
  std::vector<Exchange> script_;
  std::size_t next_ = 0;
  std::vector<std::int64_t> seen_at_;
};

// The screens the menu's commands start from, as the user recognises them.
inline Exchange at_menu(std::string reply) {
  return {8, 20, "Would you like to:", std::move(reply)};
}
inline Exchange at_message_box(std::string reply) {
  return {9, 10, "Type Message in box:", std::move(reply)};
}
inline Exchange at_time_prompt(std::string reply) {
  return {10, 25, "Enter new time (hh:mm:ss): ? ", std::move(reply)};
}
inline Exchange at_date_prompt(std::string reply) {
  return {11, 25, "Enter new date (mm/dd/yy): ? ", std::move(reply)};
}
inline Exchange at_recovery(std::string reply = "", double delay_seconds = 0) {
  return {10, 20, "Improper entry of time or date; please re-try.", std::move(reply),
          delay_seconds};
}
inline Exchange at_alarm_prompt(std::string reply) {
  return {10, 5, "Enter Alarm Time in this format, hh:mm, (Use 24-hour format): ? ",
          std::move(reply)};
}

}  // namespace rodev::testing
