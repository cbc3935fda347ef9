// The whole menu driven by a key stream on the simulated platform, command after command, until
// the keys run out.
//
// Input: byte 0 is the key that opened the menu (Escape quits at once); byte 1 bit 0 makes the
// simulated shell fail to start. The rest is keys: a byte 0 followed by a scan code is a key
// without a character, any other byte a character key. Rules: the menu quits at once on Escape
// and otherwise only through a choice; the screen and alarm messages it keeps are at most 60
// characters; an alarm time ends in ":35"; the clock the menu sets still reads as a time and a
// date of 1980..2099 (or the first seconds of 2100); and the cursor stays on the screen.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/run_menu.h"
#include "fuzz_check.h"
#include "support/program_fixture.h"

namespace {

using rodev::fuzzing::require;

// What must hold whenever the program stands, also in the middle of a command.
void check_screen_and_clock(rodev::testing::SimulatedProgram& run) {
  const rodev::Console& console = run.console;
  require(console.cursor_row() >= 1 && console.cursor_row() <= 25 && console.cursor_column() >= 1 &&
              console.cursor_column() <= 80,
          "cursor on screen");
  const rodev::ClockReading reading = run.sim.clock.read();
  require(
      reading.time_text.size() == 8 && reading.time_text[2] == ':' && reading.time_text[5] == ':',
      "the clock reads as hh:mm:ss");
  require(reading.date_text.size() == 10, "the clock reads as a date of ten characters");
  // A clock set to the last seconds of 2099 may run on into 2100 while the keys are typed.
  const int year = std::stoi(reading.date_text.substr(6));
  require(year >= 1980 && year <= 2100, "the clock's year stays within 1980..2099");
  require(reading.seconds_since_midnight >= 0 && reading.seconds_since_midnight <= 86400,
          "seconds since midnight within a day");
}

// What a finished command leaves for the clock face (a command cut off by the end of the keys
// may still be asking again for a message that was too long).
void check_state(const rodev::ClockState& state) {
  require(state.screen_message.size() <= 60, "a screen message is at most 60 characters");
  require(state.alarm_message.size() <= 60, "an alarm message is at most 60 characters");
  require(state.alarm_time.empty() ||
              (state.alarm_time.size() >= 3 && state.alarm_time.ends_with(":35")),
          "an alarm time ends in :35");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  rodev::testing::SimulatedProgram run(2024, 2, 28, 23, 59, 30);
  run.program.state.last_key = std::string(1, static_cast<char>(data[0]));
  run.sim.shell.fail = (data[1] & 1) != 0;
  std::int64_t pit = 2000;
  for (std::size_t i = 2; i < size; ++i, pit += 2000) {
    if (data[i] == 0 && i + 1 < size) {
      run.world().press_key_at(pit, std::string{'\0', static_cast<char>(data[++i])});
    } else {
      run.world().press_key_at(pit, std::string(1, static_cast<char>(data[i])));
    }
  }
  const bool opened_by_escape = data[0] == 27;
  try {
    for (;;) {
      const rodev::CycleStep step = rodev::run_menu(run.program);
      check_screen_and_clock(run);
      check_state(run.program.state);
      if (opened_by_escape) {
        require(step == rodev::CycleStep::quit && run.world().now_pit() == 0,
                "Escape quits at once, showing nothing");
      }
      if (step == rodev::CycleStep::quit) break;
      require(step == rodev::CycleStep::repaint || step == rodev::CycleStep::new_almanac,
              "the menu hands back a step of the cycle");
    }
  } catch (const rodev::SimulationEnded&) {
  } catch (const rodev::BreakPressed&) {
  }
  check_screen_and_clock(run);
  return 0;
}
