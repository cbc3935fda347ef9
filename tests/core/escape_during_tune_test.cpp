// Escape while a tune plays at the face ends the clock at once, with the farewell, whatever
// is left of the tune; any other key waits for the tune's end and then opens the menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/key_codes.h"
#include "support/program_fixture.h"

namespace rodev::testing {
namespace {

constexpr const char* farewell_line = "Quorval Rodev Ezavu ver. 3.0";

struct TuneCase {
  const char* where;
  int minutes, seconds;  // the clock's start, at 11:mm:ss
  double key_at;         // seconds after the start
  const char* alarm;     // alarm time to set, or ""
};

TEST(EscapeDuringTune, QuitsAtOnceWithTheFarewell) {
  const TuneCase cases[] = {
      {"the hour chime", 59, 55, 7.0, ""},     // the chime starts at 12:00:00, 5 s in
      {"the hour strokes", 59, 55, 27.0, ""},  // the chime's 16 notes are over by 26 s
      {"a quarter chime", 14, 55, 6.0, ""},    // 11:15:00
      {"the alarm tune", 20, 30, 5.5, "11:20:35"},
  };
  for (const TuneCase& c : cases) {
    SimulatedProgram clock(2024, 3, 10, 11, c.minutes, c.seconds);
    clock.program.state.alarm_time = c.alarm;
    clock.program.state.alarm_message = "Wake up";
    const std::int64_t key_pit = seconds_to_pit(c.key_at);
    clock.world().press_key_at(key_pit, keys::character(keys::escape));
    std::int64_t farewell_pit = -1;
    // The farewell is also the title screen: only one shown after the key counts.
    clock.world().on_render = [&, title_done = false](const CellGrid& grid,
                                                      std::int64_t pit) mutable {
      const bool title = grid.row_text(8).substr(25, 28) == farewell_line;
      if (!title) title_done = true;
      if (title_done && title && farewell_pit < 0) farewell_pit = pit;
    };
    EXPECT_TRUE(clock.run_for(60, "NT")) << c.where;
    EXPECT_EQ(farewell_pit, key_pit) << c.where;
    const std::vector<ToneChange>& changes = clock.world().tone_changes();
    // A note began in the second before the key: the tune was playing.
    EXPECT_TRUE(std::any_of(changes.begin(), changes.end(), [&](const ToneChange& change) {
      return change.frequency_hz != 0 && change.pit <= key_pit &&
             change.pit > key_pit - seconds_to_pit(1.0);
    })) << c.where;
    ASSERT_FALSE(changes.empty()) << c.where;
    EXPECT_EQ(changes.back().frequency_hz, 0u) << c.where;
    EXPECT_LE(changes.back().pit, key_pit) << c.where;
  }
}

// Another key during the hour chime waits for the chime and the twelve strokes, then opens
// the menu.
TEST(EscapeDuringTune, OtherKeysWaitForTheTune) {
  SimulatedProgram clock(2024, 3, 10, 11, 59, 55);
  clock.world().press_key_at(seconds_to_pit(7.0), "x");
  std::int64_t menu_pit = -1;
  clock.world().on_render = [&](const CellGrid& grid, std::int64_t pit) {
    if (menu_pit < 0 && grid.row_text(8).find("Would you like to:") != std::string::npos) {
      menu_pit = pit;
    }
  };
  EXPECT_FALSE(clock.run_for(60, "NT"));
  // The chime (about 21 s) and the twelve strokes (about 1 s each) come first.
  EXPECT_GT(menu_pit, seconds_to_pit(30.0));
}

}  // namespace
}  // namespace rodev::testing
