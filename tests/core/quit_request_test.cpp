// A quit asked for outside the screens (Escape under the small terminal's notice) ends the
// program as Escape at the face does, with the farewell, from whatever screen is underneath;
// a tune playing when it is asked for plays to its end first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/key_codes.h"
#include "support/program_fixture.h"

namespace rodev::testing {
namespace {

constexpr const char* farewell_line = "Quorval Rodev Ezavu ver. 3.0";

// The program quit with the farewell on the screen, in plain colours.
void expect_farewell(SimulatedProgram& clock, const char* where) {
  EXPECT_EQ(clock.text_at(8, 26, 28), farewell_line) << where;
  EXPECT_EQ(clock.screen().border, 0) << where;
  EXPECT_EQ(clock.console.foreground(), 15) << where;
}

TEST(QuitRequest, EndsWithTheFarewellFromEveryScreen) {
  struct Case {
    const char* where;
    double quit_at;    // seconds
    const char* keys;  // typed from 2 s on, before the quit
  };
  const Case cases[] = {
      {"the title screen", 0.5, ""},
      {"the face", 3.0, ""},
      {"the menu", 4.0, "x"},
      {"the message entry", 6.0, "x1\rab"},
  };
  for (const Case& c : cases) {
    SimulatedProgram clock(2024, 3, 10, 10, 0, 0);
    clock.world().type_at(seconds_to_pit(2.0), c.keys, seconds_to_pit(0.3));
    clock.world().request_quit_at(seconds_to_pit(c.quit_at));
    std::int64_t farewell_pit = -1;
    clock.world().on_render = [&](const CellGrid& grid, std::int64_t pit) {
      if (pit >= seconds_to_pit(c.quit_at) && farewell_pit < 0 &&
          grid.row_text(8).substr(25, 28) == farewell_line) {
        farewell_pit = pit;
      }
    };
    EXPECT_TRUE(clock.run_for(20)) << c.where;
    expect_farewell(clock, c.where);
    // At once: the screens underneath all wait for keys.
    EXPECT_EQ(farewell_pit, seconds_to_pit(c.quit_at)) << c.where;
  }
}

// The start-up tune holds keys until its last note; so it holds the quit.
TEST(QuitRequest, WaitsForTheTune) {
  SimulatedProgram clock(2024, 3, 10, 10, 0, 0);
  clock.world().request_quit_at(seconds_to_pit(0.05));
  EXPECT_TRUE(clock.run_for(20, "NT"));
  expect_farewell(clock, "during the tune");
  std::vector<std::int64_t> note_starts;
  for (const auto& change : clock.world().tone_changes()) {
    if (change.frequency_hz != 0) note_starts.push_back(change.pit);
  }
  // All four notes (b, a, g, d) began: the quit did not cut the tune short.
  EXPECT_EQ(note_starts.size(), 4u);
}

}  // namespace
}  // namespace rodev::testing
