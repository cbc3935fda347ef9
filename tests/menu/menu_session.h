// The menu run on the simulated platform with a scripted user, from the key that opened it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/run_menu.h"
#include "menu_test_support.h"
#include "scripted_user.h"
#include "state/cycle_step.h"
#include "support/program_fixture.h"

namespace rodev::testing {

class MenuSession {
 public:
  // The wall clock starts at 10 March 2024, 08:00:00 UTC.
  MenuSession() : simulated(2024, 3, 10, 8, 0, 0) {}
  // The wall clock starts at midnight UTC of the given date.
  MenuSession(int year, int month, int day) : simulated(year, month, day, 0, 0, 0) {}

  // Opens the menu with `opening_key` and lets the user play `script`. Returns what the menu
  // handed back, or nothing (with a test failure) when the program waited for a key that the
  // script did not give.
  std::optional<CycleStep> run(std::vector<Exchange> script, std::string opening_key = "x") {
    user = std::make_unique<ScriptedUser>(simulated, std::move(script));
    simulated.program.state.last_key = std::move(opening_key);
    try {
      const CycleStep step = run_menu(simulated.program);
      EXPECT_TRUE(user->finished()) << user->transcript();
      return step;
    } catch (const SimulationEnded& ended) {
      ADD_FAILURE() << "the menu waited on: " << ended.why << "\n" << user->transcript();
      return std::nullopt;
    }
  }

  Program& program() { return simulated.program; }
  ClockReading clock_now() { return simulated.sim.clock.read(); }

  SimulatedProgram simulated;
  std::unique_ptr<ScriptedUser> user;
};

}  // namespace rodev::testing
