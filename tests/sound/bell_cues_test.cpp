// Which element starts ring the terminal's bell where it stands in for the speaker: each note
// of a chime and of the start-up tune, the first of a stroke, each note of the alarm (rung
// even with sound on), never a tick, a beep, a rest or a gap; and each at the tick its tone
// starts.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "sound/chimes.h"
#include "sound_test_support.h"

namespace rodev::testing {
namespace {

struct BellCase {
  const char* name;
  std::function<void(TunePlayer&)> play;
  std::size_t bells;
  BellCue cue;
};

TEST(BellCues, EachSoundRingsAsManyBellsAsItHasNotesToShow) {
  const BellCase cases[] = {
      {"start-up tune", [](TunePlayer& p) { p.play_music(start_up_tune); }, 4,
       BellCue::in_bell_mode},
      {"quarter chime", [](TunePlayer& p) { p.play_music(quarter_chime); }, 4,
       BellCue::in_bell_mode},
      {"hour chime", [](TunePlayer& p) { p.play_music(hour_chime); }, 16, BellCue::in_bell_mode},
      {"three strokes",
       [](TunePlayer& p) {
         for (int i = 0; i < 3; ++i) p.play_music(hour_stroke, TuneBells::first_note);
       },
       3, BellCue::in_bell_mode},
      {"alarm tune", [](TunePlayer& p) { p.play_music(alarm_tune, TuneBells::alarm); }, 8,
       BellCue::always},
      {"tick and beep",
       [](TunePlayer& p) {
         p.sound_tone(tick_tone.frequency_hz, tick_tone.duration);
         p.sound_tone(minute_beep.frequency_hz, minute_beep.duration);
       },
       0, BellCue::none},
  };
  for (const BellCase& c : cases) {
    SoundRig rig;
    c.play(rig.player);
    rig.run_until_idle();
    const auto& bells = rig.sim.world.bell_starts();
    ASSERT_EQ(bells.size(), c.bells) << c.name;
    // Each bell falls on the tick a note's tone starts.
    std::vector<std::int64_t> note_starts;
    for (const ToneChange& change : rig.sim.world.tone_changes()) {
      if (change.frequency_hz != 0) note_starts.push_back(change.pit);
    }
    for (const BellStart& bell : bells) {
      EXPECT_EQ(bell.cue, c.cue) << c.name;
      EXPECT_NE(std::find(note_starts.begin(), note_starts.end(), bell.pit), note_starts.end())
          << c.name << ": a bell at " << bell.pit << " where no note starts";
    }
  }
}

}  // namespace
}  // namespace rodev::testing
