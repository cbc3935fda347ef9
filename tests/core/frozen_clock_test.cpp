// A clock stopped or frozen in the middle of its hour chime (SIGSTOP, a cgroup freezer, a
// paused machine) and then let go: what it sounds afterwards, against the same hour heard
// without the freeze.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/audio_driver.h"
#include "support/program_fixture.h"

namespace rodev::testing {
namespace {

struct Recording {
  std::vector<ToneChange> tones;
  std::vector<BellStart> bells;
};

// The hour after 2:59:50 with chimes on, frozen from `freeze_pit` for `length_pit` when asked.
Recording hear_three_o_clock(std::int64_t freeze_pit = -1, std::int64_t length_pit = 0) {
  SimulatedProgram clock(2026, 3, 5, 2, 59, 50);
  if (freeze_pit >= 0) clock.world().freeze_at(freeze_pit, length_pit);
  clock.run_for(60, "NT");
  return {clock.world().tone_changes(), clock.world().bell_starts()};
}

// The frequency sounding at `pit` by a record of changes.
unsigned sounding_at(const std::vector<ToneChange>& tones, std::int64_t pit) {
  unsigned frequency = 0;
  for (const ToneChange& change : tones) {
    if (change.pit > pit) break;
    frequency = change.frequency_hz;
  }
  return frequency;
}

std::vector<std::int64_t> bell_pits_in(const std::vector<BellStart>& bells, std::int64_t from,
                                       std::int64_t to) {
  std::vector<std::int64_t> pits;
  for (const BellStart& bell : bells) {
    if (bell.pit >= from && bell.pit <= to) pits.push_back(bell.pit);
  }
  return pits;
}

const std::int64_t late_limit_pit = ns_to_pit(late_tick_limit_ns);

// The first note of the hour chime, heard without a freeze.
std::int64_t chime_start(const Recording& heard) {
  const std::int64_t three = seconds_to_pit(10);
  for (const BellStart& bell : heard.bells) {
    if (bell.pit >= three) return bell.pit;
  }
  return -1;
}

struct Freeze {
  const char* what;
  double after_chime_start_s;  // when the freeze begins, from the chime's first note
  double length_s;             // or, when `thaw_after_note` is set, up to 50 ms after that note
  bool ends_within_tune;       // the tune was still queued when it ended: the rest is as heard
  int thaw_after_note = -1;    // counted from the chime's first note
};

class FrozenClock : public ::testing::TestWithParam<Freeze> {};

TEST_P(FrozenClock, SoundsNothingMissedAndGoesOnFromWhatIsDueNow) {
  const Freeze& freeze = GetParam();
  const Recording heard = hear_three_o_clock();
  const std::int64_t first_note = chime_start(heard);
  ASSERT_GT(first_note, 0) << "no hour chime heard";
  const std::int64_t from = first_note + seconds_to_pit(freeze.after_chime_start_s);
  std::int64_t thaw = from + seconds_to_pit(freeze.length_s);
  if (freeze.thaw_after_note >= 0) {
    const std::vector<std::int64_t> notes = bell_pits_in(heard.bells, first_note, INT64_MAX);
    ASSERT_GT(notes.size(), static_cast<std::size_t>(freeze.thaw_after_note));
    thaw = notes[static_cast<std::size_t>(freeze.thaw_after_note)] + seconds_to_pit(0.05);
  }
  const Recording frozen = hear_three_o_clock(from, thaw - from);

  // Before the freeze, the same sounds at the same moments.
  EXPECT_EQ(bell_pits_in(frozen.bells, 0, from - 1), bell_pits_in(heard.bells, 0, from - 1));
  // Nothing sounds while frozen, and at the thaw only the notes due less than the limit ago.
  ASSERT_FALSE(bell_pits_in(heard.bells, from, thaw - late_limit_pit - 1).empty())
      << "the freeze must hide notes of the chime";
  const std::size_t due_now = bell_pits_in(heard.bells, thaw - late_limit_pit, thaw).size();
  EXPECT_EQ(bell_pits_in(frozen.bells, from, thaw - 1).size(), 0u);
  EXPECT_EQ(bell_pits_in(frozen.bells, thaw, thaw).size(), due_now)
      << "bells rung at once at the thaw";
  for (const ToneChange& change : frozen.tones) {
    if (change.pit >= from && change.pit < thaw) ADD_FAILURE() << "a tone changed while frozen";
  }
  // The note sounding at the thaw, if any, is one that began less than the limit ago.
  const unsigned at_thaw = sounding_at(frozen.tones, thaw);
  if (at_thaw != 0) {
    EXPECT_EQ(at_thaw, sounding_at(heard.tones, thaw));
    EXPECT_FALSE(bell_pits_in(heard.bells, thaw - late_limit_pit, thaw).empty())
        << "a note " << at_thaw << " Hz that began before the freeze sounds on after it";
  }
  if (!freeze.ends_within_tune) return;
  // The rest of the tune at the moments it had without the freeze.
  EXPECT_EQ(bell_pits_in(frozen.bells, thaw + 1, INT64_MAX),
            bell_pits_in(heard.bells, thaw + 1, INT64_MAX));
  for (const ToneChange& change : heard.tones) {
    if (change.pit <= thaw) continue;
    EXPECT_EQ(sounding_at(frozen.tones, change.pit), change.frequency_hz)
        << "at pit " << change.pit;
  }
}

INSTANTIATE_TEST_SUITE_P(HourChime, FrozenClock,
                         ::testing::Values(Freeze{"two notes frozen over", 0.3, 1.2, true},
                                           Freeze{"a freeze ending just after a note", 0.2, 0, true,
                                                  5},
                                           Freeze{"frozen past the strokes", 0.5, 30, false}),
                         [](const ::testing::TestParamInfo<Freeze>& param) {
                           std::string name = param.param.what;
                           std::replace(name.begin(), name.end(), ' ', '_');
                           return name;
                         });

}  // namespace
}  // namespace rodev::testing
