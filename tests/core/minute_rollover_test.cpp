// The minute rollover on the simulated platform: what it shows, which chime, beep or strokes it
// sounds, what it appends at midnight and what it tells the main cycle, for the quarters, the
// full hours and the switches.
#include "core/minute_rollover.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "almanac/almanac_tables.h"
#include "core/program.h"
#include "screen/console.h"
#include "sound/chimes.h"
#include "sound/sound_test_support.h"

namespace rodev::testing {
namespace {

// A program on the simulated platform whose wall clock starts at `h:m:s.ms` on 5 March 2024,
// with the state the poll leaves behind when it hands over at that reading.
struct RolloverRig {
  RolloverRig(int h, int m, int s, int ms)
      : sim(local_instant_ns(2024, 3, 5, h, m, s, ms)),
        console(sim.terminal),
        player(sim.terminal, sim.audio, console.keyboard()),
        program{platform, console, player, load_almanac_tables()} {
    const ClockReading reading = sim.clock.read();
    const std::string& time_text = reading.time_text;
    ClockState& state = program.state;
    state.almanac_date_text = reading.date_text;
    state.current_hour = std::stoi(time_text.substr(0, 2));
    state.minute_text = time_text.substr(3, 2);
    state.second_text = time_text.substr(6, 2);
    state.am_pm_text = state.current_hour > 11 ? "pm" : "am";
    state.chime_minute_text = state.minute_text;
    sim.world.on_render = [this](const CellGrid& grid, std::int64_t) {
      const std::string row = grid.row_text(3).substr(4, 11);
      if (time_box.empty() || time_box.back() != row) time_box.push_back(row);
    };
  }

  // Runs the rollover and lets its sound finish.
  CycleStep roll() {
    const CycleStep step = minute_rollover(program);
    returned_pit = sim.world.now_pit();
    KeyBuffer ignored;
    sim.terminal.wait(
        WaitRequest{std::nullopt, false, [this] { return !sim.world.player_running(); }}, ignored);
    return step;
  }

  // The frequencies sounded, in order, one entry per tone.
  std::vector<unsigned> tones() const {
    std::vector<unsigned> out;
    for (const ToneRun& run : tone_runs(sim.world.tone_changes(), sim.world.now_pit())) {
      if (run.frequency_hz != 0) out.push_back(run.frequency_hz);
    }
    return out;
  }

  SimPlatform sim;
  Platform platform = sim.platform();
  Console console;
  TunePlayer player;
  Program program;
  std::vector<std::string> time_box;  // the time box's text at each render, changes only
  std::int64_t returned_pit = 0;
};

const std::vector<unsigned> quarter_notes = {988, 880, 784, 587};
const std::vector<unsigned> half_notes = {784, 988, 880, 587, 587, 880, 988, 784};
const std::vector<unsigned> three_quarter_notes = {988, 784, 880, 587, 587, 880,
                                                   988, 784, 988, 880, 784, 587};
const std::vector<unsigned> hour_notes = {784, 988, 880, 587, 587, 880, 988, 784,
                                          988, 784, 880, 587, 587, 880, 988, 784};

std::vector<unsigned> join(std::vector<unsigned> a, const std::vector<unsigned>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
std::vector<unsigned> strokes(int n) {
  std::vector<unsigned> out;
  for (int i = 0; i < n; ++i) out.insert(out.end(), {523, 262});
  return out;
}

struct RolloverCase {
  const char* name;
  int h, m, s;
  bool chimes_off, ticks_off;
  CycleStep step;
  std::vector<unsigned> tones;
};

class Rollover : public ::testing::TestWithParam<RolloverCase> {};

// The sound and the step of one rollover, by the minute handed over and the switches.
TEST_P(Rollover, SoundsAndStep) {
  const RolloverCase& c = GetParam();
  RolloverRig rig(c.h, c.m, c.s, 200);
  rig.program.state.chimes_off = c.chimes_off;
  rig.program.state.ticks_off = c.ticks_off;
  EXPECT_EQ(rig.roll(), c.step);
  EXPECT_EQ(rig.tones(), c.tones);
}

const std::vector<unsigned> tick = {130};

INSTANTIATE_TEST_SUITE_P(
    Minutes, Rollover,
    ::testing::Values(
        RolloverCase{"quarter", 10, 14, 58, false, false, CycleStep::repaint,
                     join(tick, quarter_notes)},
        RolloverCase{"half", 10, 29, 58, false, false, CycleStep::repaint, join(tick, half_notes)},
        RolloverCase{"three_quarter", 10, 44, 58, false, false, CycleStep::repaint,
                     join(tick, three_quarter_notes)},
        RolloverCase{"hour", 10, 59, 58, false, false, CycleStep::new_almanac,
                     join(join(tick, hour_notes), strokes(11))},
        RolloverCase{"other_minute", 10, 7, 58, false, false, CycleStep::repaint, {130, 1010}},
        RolloverCase{"handed_over_at_59", 10, 14, 59, false, false, CycleStep::repaint,
                     join(tick, quarter_notes)},
        RolloverCase{"nc_quarter", 10, 14, 58, true, false, CycleStep::repaint, tick},
        RolloverCase{"nc_hour", 10, 59, 58, true, false, CycleStep::new_almanac, tick},
        RolloverCase{"nc_other_minute", 10, 7, 58, true, false, CycleStep::repaint, {130, 1010}},
        RolloverCase{"nt_quarter", 10, 14, 58, false, true, CycleStep::repaint, quarter_notes},
        RolloverCase{"nt_hour", 10, 59, 58, false, true, CycleStep::new_almanac,
                     join(hour_notes, strokes(11))},
        RolloverCase{"nt_other_minute", 10, 7, 58, false, true, CycleStep::repaint, {}},
        RolloverCase{"nc_nt_hour", 10, 59, 58, true, true, CycleStep::new_almanac, {}},
        RolloverCase{"nc_nt_other_minute", 10, 7, 58, true, true, CycleStep::repaint, {}}),
    [](const auto& test_info) { return std::string(test_info.param.name); });

struct StrokeCase {
  int h;  // the hour that ends: the rollover starts at h:59:58.2
  int strokes;
  bool notice;
};

// The full hours: strokes counted from the hour-name table, the notice only at midnight.
TEST(StrikeHour, StrokesAndNoticeByHour) {
  const std::vector<StrokeCase> cases = {
      {23, 12, true}, {0, 1, false}, {11, 12, false}, {12, 1, false}, {22, 11, false}};
  for (const StrokeCase& c : cases) {
    RolloverRig rig(c.h, 59, 58, 200);
    rig.program.state.ticks_off = true;
    EXPECT_EQ(rig.roll(), CycleStep::new_almanac) << c.h;
    EXPECT_EQ(rig.tones(), join(hour_notes, strokes(c.strokes))) << c.h;
    EXPECT_EQ(rig.program.state.screen_message, c.notice ? std::string(midnight_notice) : "")
        << c.h;
  }
}

// The whole hour sounds without a break: chime and strokes back to back for 30.758 s, and the
// rollover returns 29.989 s after the chime began, while the last rest sounds.
TEST(StrikeHour, NoonSoundsWithoutABreak) {
  RolloverRig rig(11, 59, 58, 200);
  rig.program.state.ticks_off = true;
  rig.roll();
  const auto& changes = rig.sim.world.tone_changes();
  ASSERT_FALSE(changes.empty());
  // The chime was called one player tick before its first note.
  const std::int64_t call_pit = changes.front().pit - player_tick_pit;
  const std::int64_t sound_ticks =
      (rig.sim.world.now_pit() - changes.front().pit) / player_tick_pit;
  EXPECT_EQ(ticks_to_ms(sound_ticks), 30758);
  EXPECT_EQ(ticks_to_ms((rig.returned_pit - call_pit) / player_tick_pit), 29989);
  // Nothing but the chime's and the strokes' own rests and gaps: 16 + 24 tones.
  EXPECT_EQ(rig.tones().size(), 16u + 24u);
}

// The notice goes onto a message of at most 40 characters and never makes it longer than 59.
TEST(StrikeHour, MidnightNoticeByMessageLength) {
  const std::vector<std::pair<std::size_t, bool>> cases = {{0, true},  {19, true},  {38, true},
                                                           {40, true}, {41, false}, {57, false}};
  for (const auto& [length, appended] : cases) {
    RolloverRig rig(23, 59, 58, 200);
    const std::string message(length, 'm');
    rig.program.state.screen_message = message;
    rig.roll();
    const std::string expected = appended ? message + std::string(midnight_notice) : message;
    EXPECT_EQ(rig.program.state.screen_message, expected) << length;
    EXPECT_LE(rig.program.state.screen_message.size(), 59u);
  }
}

// A reading in the day's last half second says 24:00:00: hour 0, shown as 12 am, twelve
// strokes and the notice.
TEST(StrikeHour, TwentyFourHundredIsMidnight) {
  RolloverRig rig(23, 59, 57, 700);  // the poll reads 23:59:58; step 5 falls at 59.68
  ASSERT_EQ(rig.program.state.second_text, "58");
  rig.program.state.ticks_off = true;
  EXPECT_EQ(rig.roll(), CycleStep::new_almanac);
  EXPECT_EQ(rig.program.state.current_hour, 0);
  EXPECT_EQ(rig.program.state.am_pm_text, "am");
  EXPECT_EQ(rig.program.state.minute_text, "00");
  EXPECT_EQ(rig.tones(), join(hour_notes, strokes(12)));
  EXPECT_EQ(rig.program.state.screen_message, std::string(midnight_notice));
  ASSERT_FALSE(rig.time_box.empty());
  EXPECT_EQ(rig.time_box.back(), "12:00:00 am");
}

// The time box shows the poll's seconds, then 59, then the new minute; the chime minute stays.
TEST(Rollover, ShowsTheLastSecondsAndTheNewMinute) {
  RolloverRig rig(10, 14, 58, 200);
  rig.roll();
  const std::vector<std::string> shown = {"10:14:59 am", "10:15:00 am"};
  std::vector<std::string> box = rig.time_box;
  if (!box.empty() && box.front().find("10:14:59") == std::string::npos) box.erase(box.begin());
  EXPECT_EQ(box, shown);
  EXPECT_EQ(rig.program.state.chime_minute_text, "14");
  EXPECT_EQ(rig.program.state.minute_text, "15");
  EXPECT_EQ(rig.program.state.second_text, "00");
}

// A key pressed during the first wait ends it early and stays for the next poll; the rollover
// still runs all its steps (here the old minute is read, but the chime follows the minute
// handed over).
TEST(Rollover, KeyShortensAWaitAndStaysPending) {
  RolloverRig rig(10, 14, 58, 200);
  rig.sim.world.press_key_at(seconds_to_pit(0.1), "k");
  EXPECT_EQ(rig.roll(), CycleStep::repaint);
  EXPECT_EQ(rig.tones(), join(tick, quarter_notes));
  EXPECT_EQ(rig.program.state.minute_text, "14");
  ASSERT_EQ(rig.console.keyboard().size(), 1u);
  EXPECT_EQ(rig.console.keyboard().front(), "k");
}

// The rollover's tick and the minute beep follow one another; the beep is 16 ticks long.
TEST(Rollover, MinuteBeepLength) {
  RolloverRig rig(10, 7, 58, 200);
  rig.roll();
  const auto runs = tone_runs(rig.sim.world.tone_changes(), rig.sim.world.now_pit());
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[1].frequency_hz, 0u);
  EXPECT_EQ(runs[0], (ToneRun{130, 3}));
  EXPECT_EQ(runs[2], (ToneRun{1010, 16}));
}

}  // namespace
}  // namespace rodev::testing
