// The wall clock jumping under the running program: stepped by hand, and the two changes of
// daylight-saving time of a real zone.
//
// The one-second waits run on the monotonic clock, so a step of the wall clock must neither
// stretch nor cut short a wait; the next poll simply reads the new time, and the chimes follow
// the minute text as the clock reads it, whatever hour that is.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "core/start_up.h"
#include "face_reading.h"
#include "platform/time_units.h"
#include "support/program_fixture.h"
#include "tone_events.h"

namespace rodev {
namespace {

using namespace rodev::testing;

// What one render of the screen showed, and when.
struct Render {
  std::int64_t pit = 0;
  std::string time_box;
  std::string date_box;
  std::string reading;  // the clock's time text at that moment
};

// A chime as heard, with the time box shown as it began and the strokes after it.
struct HeardChime {
  ChimeKind kind = ChimeKind::unknown;
  std::string time_box;
  int strokes = 0;
  friend bool operator==(const HeardChime&, const HeardChime&) = default;
};

std::ostream& operator<<(std::ostream& out, const HeardChime& chime) {
  return out << "{" << static_cast<int>(chime.kind) << ", \"" << chime.time_box << "\", "
             << chime.strokes << "}";
}

struct FaultCase {
  const char* name;
  const char* zone;
  int year, month, day, hours, minutes, seconds;
  const char* step_when_shown;  // the time box at which the wall clock is stepped ("" for none)
  std::int64_t step_seconds;
  double run_seconds;
  const char* shown_after_step;    // time box at the next poll after the step
  std::vector<HeardChime> chimes;  // time boxes given without their last second digit and am/pm
  int minute_beeps;
  const char* last_date_box;
};

// The time text hh:mm:ss in the time box's 12-hour form.
std::string twelve_hour_form(const std::string& time_text) {
  const int hours = std::stoi(time_text.substr(0, 2)) % 24;
  const int shown = hours % 12 == 0 ? 12 : hours % 12;
  return std::to_string(shown) + time_text.substr(2) + (hours > 11 ? " pm" : " am");
}

// The program run with the case's step, recording every render and sound.
class FaultRun {
 public:
  explicit FaultRun(const FaultCase& c)
      : clock_(c.year, c.month, c.day, c.hours, c.minutes, c.seconds, 0, c.zone),
        events_([this](const SoundEvent& e) { sounds.push_back(e); }) {
    SimWorld& world = clock_.world();
    world.on_render = [this, &c, &world](const CellGrid& grid, std::int64_t pit) {
      note_tunes(world);
      events_.drain(world);
      renders.push_back(
          {pit, time_box(grid), date_box(grid), clock_.program.platform.clock.read().time_text});
      if (step_render < 0 && *c.step_when_shown != '\0' && time_box(grid) == c.step_when_shown) {
        step_render = static_cast<int>(renders.size()) - 1;
        world.step_wall_clock(c.step_seconds * 1'000'000'000);
      }
    };
    world.end_at_pit(seconds_to_pit(c.run_seconds));
    try {
      start_up(clock_.program, "");
    } catch (const SimulationEnded& end) {
      why_ended = end.why;
    }
    note_tunes(world);
    events_.drain(world);
    events_.finish();
  }

  // Keeps the start of every note that belongs to a tune (not a tick or a beep).
  void note_tunes(const SimWorld& world) {
    for (const ToneChange& change : world.tone_changes()) {
      if (change.frequency_hz != 0 && change.frequency_hz != 130 && change.frequency_hz != 1010) {
        tune_note_pits.push_back(change.pit);
      }
    }
  }

  // The chimes heard, each with the time box of the last render before its first note.
  std::vector<HeardChime> chimes() const {
    std::vector<HeardChime> heard;
    for (const SoundEvent& e : sounds) {
      if (e.kind == SoundKind::chime) heard.push_back({e.chime, shown_before(e.first.pit), 0});
      if (e.kind == SoundKind::hour_strokes && !heard.empty()) heard.back().strokes = e.notes;
    }
    return heard;
  }

  // Whether a note of a tune (not a tick or a beep) started from `from` to `to`.
  bool tune_between(std::int64_t from, std::int64_t to) const {
    const auto first = std::lower_bound(tune_note_pits.begin(), tune_note_pits.end(), from);
    return first != tune_note_pits.end() && *first <= to;
  }

  // The last render at the first later moment than render `index`: the next poll's wait
  // (the tick before it renders at the same moment, with the old time still shown).
  const Render& next_poll_after(std::size_t index) const {
    std::size_t next = index + 1;
    while (next + 1 < renders.size() && renders[next + 1].pit == renders[next].pit) ++next;
    return renders.at(next);
  }

  // The minutes whose turn a beep followed, and whether any of them was a quarter.
  int beeped_minutes(bool& at_a_quarter) const {
    std::vector<std::int64_t> minutes;
    at_a_quarter = false;
    for (const SoundEvent& e : sounds) {
      if (e.kind != SoundKind::minute_beep) continue;
      const RolloverReading reading = rollover_reading(e);
      if (chime_for_minute(reading.turned.minute()) != ChimeKind::unknown) at_a_quarter = true;
      const std::int64_t minute = reading.turned.epoch_second / 60;
      if (std::find(minutes.begin(), minutes.end(), minute) == minutes.end())
        minutes.push_back(minute);
    }
    return static_cast<int>(minutes.size());
  }

  std::vector<Render> renders;
  std::vector<SoundEvent> sounds;
  std::vector<std::int64_t> tune_note_pits;
  int step_render = -1;
  std::string why_ended;

 private:
  std::string shown_before(std::int64_t pit) const {
    std::string shown;
    for (const Render& r : renders) {
      if (r.pit <= pit) shown = r.time_box;
    }
    return shown;
  }

  SimulatedProgram clock_;
  SoundEvents events_;
};

// clang-format off
const FaultCase fault_cases[] = {
    {"wall clock back an hour", "UTC", 2024, 3, 10, 10, 14, 30, "10:14:50 am", -3600, 80,
     "9:14:51 am", {{ChimeKind::quarter, "9:15:0", 0}}, 0, "Mar 10 2024"},
    // The poll after the step reads another day, and the face shows it at once.
    {"wall clock forward a day", "UTC", 2024, 3, 10, 10, 14, 30, "10:14:50 am", 86400, 46 * 60 + 10,
     "10:14:51 am",
     {{ChimeKind::quarter, "10:15:0", 0}, {ChimeKind::half, "10:30:0", 0},
      {ChimeKind::three_quarter, "10:45:0", 0}, {ChimeKind::hour, "11:00:0", 11}},
     42, "Mar 11 2024"},
    {"summer time begins", "Europe/Berlin", 2024, 3, 31, 1, 59, 30, "", 0, 60, "",
     {{ChimeKind::hour, "3:00:0", 3}}, 0, "Mar 31 2024"},
    // 02:00 to 02:59 comes twice; so does every chime of that hour.
    {"summer time ends", "Europe/Berlin", 2024, 10, 27, 1, 59, 30, "", 0, 2 * 3600 + 70, "",
     {{ChimeKind::hour, "2:00:0", 2}, {ChimeKind::quarter, "2:15:0", 0}, {ChimeKind::half, "2:30:0", 0},
      {ChimeKind::three_quarter, "2:45:0", 0}, {ChimeKind::hour, "2:00:0", 2},
      {ChimeKind::quarter, "2:15:0", 0}, {ChimeKind::half, "2:30:0", 0},
      {ChimeKind::three_quarter, "2:45:0", 0}, {ChimeKind::hour, "3:00:0", 3}},
     112, "Oct 27 2024"},
};
// clang-format on

// Each wait lasts its 17 to 18 ticks of the 18.2 Hz grid on the monotonic clock, across any
// step of the wall clock; only a wait for a tune may be longer or shorter.
void expect_no_stretched_or_cut_wait(const FaultRun& run, const char* name) {
  const std::int64_t shortest = 17 * system_clock_tick_pit,
                     longest = 18 * system_clock_tick_pit + 2;
  int bad = 0;
  for (std::size_t i = 1; i < run.renders.size(); ++i) {
    const std::int64_t from = run.renders[i - 1].pit, to = run.renders[i].pit;
    // A wait whose condition already holds (room in the sound queue) renders and returns at once.
    const bool one_second = to == from || (to - from >= shortest && to - from <= longest);
    if (!one_second && !run.tune_between(from, to) && bad++ < 3) {
      ADD_FAILURE() << name << ": a wait of " << (to - from) << " pit units from "
                    << run.renders[i - 1].reading;
    }
  }
}

TEST(ClockFaults, WaitsHoldAndTheFaceAndChimesFollowTheClock) {
  for (const FaultCase& c : fault_cases) {
    SCOPED_TRACE(c.name);
    const FaultRun run(c);
    EXPECT_EQ(run.why_ended, "the end of the simulated time");  // no hang, no early end
    expect_no_stretched_or_cut_wait(run, c.name);
    if (*c.step_when_shown != '\0') {
      ASSERT_GE(run.step_render, 0);
      const Render& next_poll = run.next_poll_after(static_cast<std::size_t>(run.step_render));
      EXPECT_EQ(next_poll.time_box, c.shown_after_step);
      EXPECT_EQ(next_poll.time_box, twelve_hour_form(next_poll.reading));
      EXPECT_EQ(next_poll.date_box, c.last_date_box);
    }
    std::vector<HeardChime> heard = run.chimes();
    for (HeardChime& chime : heard)
      chime.time_box = chime.time_box.substr(0, chime.time_box.size() - 4);
    EXPECT_EQ(heard, c.chimes);
    bool beep_at_a_quarter = true;
    EXPECT_EQ(run.beeped_minutes(beep_at_a_quarter), c.minute_beeps);
    EXPECT_FALSE(beep_at_a_quarter);
    ASSERT_FALSE(run.renders.empty());
    EXPECT_EQ(run.renders.back().date_box, c.last_date_box);
  }
}

// Around each jump the time box reads on as the clock does: the poll's 58, the rollover's 59,
// then the new minute as the clock has it (an hour back, summer time's 3:00, winter's 2:00).
TEST(ClockFaults, TimeBoxReadsOnThroughTheJump) {
  struct Case {
    std::size_t fault;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {0, {"9:14:57 am", "9:14:58 am", "9:14:59 am", "9:15:00 am"}},
      {2, {"1:59:57 am", "1:59:58 am", "1:59:59 am", "3:00:00 am"}},
      {3, {"2:59:57 am", "2:59:58 am", "2:59:59 am", "2:00:00 am"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(fault_cases[c.fault].name);
    const FaultRun run(fault_cases[c.fault]);
    std::vector<std::string> shown;
    for (const Render& r : run.renders) {
      if (!r.time_box.empty() && (shown.empty() || shown.back() != r.time_box))
        shown.push_back(r.time_box);
    }
    const auto at = std::search(shown.begin(), shown.end(), c.shown.begin(), c.shown.end());
    EXPECT_NE(at, shown.end()) << ::testing::PrintToString(shown);
  }
}

}  // namespace
}  // namespace rodev
