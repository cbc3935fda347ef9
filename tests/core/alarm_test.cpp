#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/start_up.h"
#include "platform/time_units.h"
#include "support/program_fixture.h"

namespace rodev {
namespace {

using testing::SimulatedProgram;

// What the message box showed at each render where it changed, with the time.
struct MessageBoxLog {
  struct Entry {
    std::string time_text;  // the clock when it was first shown
    std::string text;
    int foreground;
  };
  std::vector<Entry> entries;
  void record(const CellGrid& grid, const std::string& time_text) {
    const std::string text = grid.row_text(20).substr(4, 70);
    const int foreground = grid.at(20, 31).foreground;
    if (entries.empty() || entries.back().text != text || entries.back().foreground != foreground) {
      entries.push_back({time_text, text, foreground});
    }
  }
  // The first entry whose text holds `needle`, or nullptr.
  const Entry* first_with(const std::string& needle) const {
    for (const Entry& e : entries) {
      if (e.text.find(needle) != std::string::npos) return &e;
    }
    return nullptr;
  }
};

// The notes the simulated generator sounded, in order, silences left out.
std::vector<unsigned> notes_of(const std::vector<ToneChange>& changes, std::int64_t from_pit) {
  std::vector<unsigned> notes;
  for (const ToneChange& change : changes) {
    if (change.pit >= from_pit && change.frequency_hz != 0) notes.push_back(change.frequency_hz);
  }
  return notes;
}

// At the poll that reads the alarm time the alarm message shows blinking, the alarm tune plays
// (also with the chimes off), and later repaints show the message in the normal colours.
TEST(Alarm, FiresAtItsSecondBlinkingWithItsTune) {
  SimulatedProgram clock(2024, 3, 10, 10, 0, 30);
  clock.program.state.alarm_time = "10:00:35";
  clock.program.state.alarm_message = "Wake up";
  MessageBoxLog log;
  clock.world().on_render = [&](const CellGrid& grid, std::int64_t) {
    log.record(grid, clock.program.platform.clock.read().time_text);
  };
  EXPECT_FALSE(clock.run_for(75, "NC NT"));

  const MessageBoxLog::Entry* fired = log.first_with("MESSAGE: Wake up");
  ASSERT_NE(fired, nullptr);
  // Shown from column 31 (35 less half of 7, rounded up) in blinking yellow.
  EXPECT_EQ(fired->text.substr(26, 16), "MESSAGE: Wake up");
  EXPECT_EQ(fired->foreground, 30);
  EXPECT_EQ(fired->time_text, "10:00:35");
  // The tune: eight notes, c and e of octave 4 in turn, in quarter notes with the chimes off.
  const std::vector<unsigned> expected = {1047, 1319, 1047, 1319, 1047, 1319, 1047, 1319};
  EXPECT_EQ(notes_of(clock.sim.world.tone_changes(), 0), expected);
  EXPECT_EQ(clock.program.state.alarm_ringing, 0);
  EXPECT_EQ(clock.program.state.screen_message, "Wake up");
  // After the next minute's repaint the message stays, no longer blinking.
  EXPECT_EQ(log.entries.back().text.find("MESSAGE: Wake up"), 26u);
  EXPECT_EQ(log.entries.back().foreground, clock.program.state.colours.text_colour);
}

// An alarm with an empty message still rings: "MESSAGE: " blinks from column 35 while the
// tune plays, and the quotation box is then painted over it.
TEST(Alarm, EmptyMessageStillRings) {
  SimulatedProgram clock(2024, 3, 10, 10, 0, 30);
  clock.program.state.alarm_time = "10:00:35";
  bool blinking_label_seen = false;
  clock.world().on_render = [&](const CellGrid& grid, std::int64_t) {
    if (grid.row_text(20).substr(34, 9) == "MESSAGE: " && grid.at(20, 35).foreground == 30) {
      blinking_label_seen = true;
    }
  };
  EXPECT_FALSE(clock.run_for(10, "NC NT"));
  EXPECT_TRUE(blinking_label_seen);
  EXPECT_EQ(notes_of(clock.sim.world.tone_changes(), 0).size(), 8u);
  EXPECT_TRUE(clock.program.state.screen_message.empty());
  EXPECT_EQ(clock.screen().row_text(20).find("MESSAGE:"), std::string::npos);
}

// The alarm stays armed: it fires again the next day at the same second.
TEST(Alarm, FiresAgainTheNextDay) {
  SimulatedProgram clock(2024, 3, 10, 10, 0, 30);
  clock.program.state.alarm_time = "10:00:35";
  clock.program.state.alarm_message = "Daily";
  std::vector<std::string> fired_at;
  clock.world().on_render = [&](const CellGrid& grid, std::int64_t) {
    if (grid.at(20, 32).foreground == 30 &&
        grid.row_text(20).find("MESSAGE: Daily") != std::string::npos &&
        (fired_at.empty() || fired_at.back() != clock.program.platform.clock.read().date_text)) {
      fired_at.push_back(clock.program.platform.clock.read().date_text);
    }
  };
  EXPECT_FALSE(clock.run_for(86400 + 60, "NC NT"));
  EXPECT_EQ(fired_at, (std::vector<std::string>{"03-10-2024", "03-11-2024"}));
}

}  // namespace
}  // namespace rodev
