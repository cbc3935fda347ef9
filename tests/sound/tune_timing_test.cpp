// The clock's tunes and tones on the simulated tone generator: pitches, note lengths, the
// moment play_music hands back control and the moment the sound ends, in player ticks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/key_codes.h"
#include "sound/chimes.h"
#include "sound/music_timing.h"
#include "sound_test_support.h"

namespace rodev::testing {
namespace {

struct TuneCase {
  const char* name;
  std::string_view prime;  // played (to its end) before the tune, to set the carried settings
  std::string_view tune;
  std::vector<unsigned> notes;  // frequencies of the notes in order (rests left out)
  std::int64_t tone_ticks;      // ticks of every note's tone (0: not checked here)
  long sound_ms;                // from the first tick to the end of the last element
  long returns_ms;              // from the call to the moment play_music returns
};

class TuneTiming : public ::testing::TestWithParam<TuneCase> {};

// Each tune sounds its notes in order and lasts, and holds its caller, as long as it should.
TEST_P(TuneTiming, NotesAndMoments) {
  const TuneCase& c = GetParam();
  SoundRig rig;
  if (!c.prime.empty()) {
    rig.player.play_music(c.prime);
    rig.run_until_idle();
    rig.sim.world.clear_tone_changes();
  }
  const std::int64_t start_pit = rig.sim.world.now_pit();
  rig.player.play_music(c.tune);
  const std::int64_t return_pit = rig.sim.world.now_pit();
  rig.run_until_idle();
  const std::int64_t end_pit = rig.sim.world.now_pit();

  const auto& changes = rig.sim.world.tone_changes();
  ASSERT_FALSE(changes.empty());
  // The first element starts one player tick after the call.
  EXPECT_EQ(changes.front().pit, start_pit + player_tick_pit);
  // The player stops at the tick after the last element: the sound lasted one tick less.
  EXPECT_EQ(ticks_to_ms((end_pit - start_pit) / player_tick_pit - 1), c.sound_ms);
  EXPECT_EQ(ticks_to_ms((return_pit - start_pit) / player_tick_pit), c.returns_ms);

  std::vector<unsigned> notes;
  for (const ToneRun& run : tone_runs(changes, end_pit)) {
    if (run.frequency_hz == 0) continue;
    notes.push_back(run.frequency_hz);
    if (c.tone_ticks != 0) {
      EXPECT_EQ(run.ticks, c.tone_ticks) << run.frequency_hz;
    }
  }
  EXPECT_EQ(notes, c.notes);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    ClockTunes, TuneTiming,
    ::testing::Values(
        TuneCase{"start_up", "", start_up_tune, {1976, 1760, 1568, 1175}, 262, 2053, 1476},
        TuneCase{"quarter", "", quarter_chime, {988, 880, 784, 587}, 348, 3411, 2642},
        TuneCase{"half", "", half_chime, {784, 988, 880, 587, 587, 880, 988, 784}, 348, 6821, 6052},
        TuneCase{"three_quarter", "", three_quarter_chime,
                 {988, 784, 880, 587, 587, 880, 988, 784, 988, 880, 784, 587}, 348, 10232, 9463},
        TuneCase{"hour", "", hour_chime,
                 {784, 988, 880, 587, 587, 880, 988, 784, 988, 784, 880, 587, 587, 880, 988, 784},
                 348, 13642, 12873},
        TuneCase{"stroke", "", hour_stroke, {523, 262}, 0, 1426, 657},
        TuneCase{"alarm_before_any_chime", "", alarm_tune,
                 {1047, 1319, 1047, 1319, 1047, 1319, 1047, 1319}, 262, 4106, 3529},
        TuneCase{"alarm_after_a_chime", quarter_chime, alarm_tune,
                 {1047, 1319, 1047, 1319, 1047, 1319, 1047, 1319}, 348, 5451, 4686},
        TuneCase{"alarm_after_a_stroke", hour_stroke, alarm_tune,
                 {1047, 1319, 1047, 1319, 1047, 1319, 1047, 1319}, 348, 5451, 4686}),
    [](const auto& test_info) { return std::string(test_info.param.name); });
// clang-format on

// The quarter chime, element by element: tone, gap, and the closing rest after the last gap.
TEST(TuneShape, QuarterChimeRunsOfToneAndSilence) {
  SoundRig rig;
  rig.player.play_music(quarter_chime);
  EXPECT_EQ(rig.tick_now(), 1539);
  rig.run_until_idle();
  EXPECT_EQ(rig.tick_now(), 1988);
  const std::vector<ToneRun> expected = {{988, 348}, {0, 49}, {880, 348}, {0, 49},
                                         {784, 348}, {0, 49}, {587, 348}, {0, 49 + 399}};
  EXPECT_EQ(tone_runs(rig.sim.world.tone_changes(), rig.sim.world.now_pit()), expected);
}

// A stroke: a thirty-second note c of octave 3 with its short gap, then a third note of octave 2.
TEST(TuneShape, StrokeRuns) {
  SoundRig rig;
  rig.player.play_music(hour_stroke);
  rig.run_until_idle();
  const std::vector<ToneRun> expected = {{523, 31}, {0, 4}, {262, 348}, {0, 49 + 399}};
  EXPECT_EQ(tone_runs(rig.sim.world.tone_changes(), rig.sim.world.now_pit()), expected);
}

// Two tunes in a row follow each other with no break beyond their own rests and gaps.
TEST(TuneShape, BackToBackTunesHaveNoBreak) {
  SoundRig rig;
  rig.player.play_music(quarter_chime);
  rig.player.play_music(start_up_tune);  // at the chime's length and octave, left by it
  // The second tune's first element follows the chime's last at tick 1988; the call holds
  // until the last tick of its third note's tone.
  EXPECT_EQ(rig.tick_now(), 1988 + 2 * 397 + 347);
  rig.run_until_idle();
  EXPECT_EQ(rig.tick_now(), 1 + 1987 + 4 * 397);
  std::vector<ToneRun> expected = {{988, 348}, {0, 49}, {880, 348}, {0, 49},
                                   {784, 348}, {0, 49}, {587, 348}, {0, 49 + 399}};
  const std::vector<ToneRun> second = {{988, 348}, {0, 49}, {880, 348}, {0, 49},
                                       {784, 348}, {0, 49}, {587, 348}, {0, 49}};
  expected.insert(expected.end(), second.begin(), second.end());
  EXPECT_EQ(tone_runs(rig.sim.world.tone_changes(), rig.sim.world.now_pit()), expected);
}

// The hour chime and twelve strokes sound as one unbroken stretch of 30.758 s, and the last
// call returns 0.769 s before its end.
TEST(TuneShape, HourChimeAndTwelveStrokes) {
  SoundRig rig;
  rig.player.play_music(hour_chime);
  for (int stroke = 0; stroke < 12; ++stroke) rig.player.play_music(hour_stroke);
  const std::int64_t return_tick = rig.tick_now();
  rig.run_until_idle();
  const std::int64_t sound_ticks = rig.tick_now() - 1;
  EXPECT_EQ(ticks_to_ms(sound_ticks), 30758);
  EXPECT_EQ(ticks_to_ms(return_tick), 29989);
  EXPECT_EQ(ticks_to_ms(sound_ticks - return_tick), 769);
}

struct ToneCase {
  unsigned frequency_hz;
  float duration;
  std::int64_t ticks;  // 0: nothing sounds
};

class ToneTiming : public ::testing::TestWithParam<ToneCase> {};

// A tone sounds for U + U/2 ticks, U being the duration times 22 rounded, and returns at once.
TEST_P(ToneTiming, SoundsForItsTicksAndReturnsAtOnce) {
  const ToneCase& c = GetParam();
  SoundRig rig;
  rig.player.sound_tone(c.frequency_hz, c.duration);
  EXPECT_EQ(rig.sim.world.now_pit(), 0);
  if (c.ticks == 0) {
    EXPECT_FALSE(rig.sim.world.player_running());
    EXPECT_TRUE(rig.sim.world.tone_changes().empty());
    return;
  }
  rig.run_until_idle();
  const std::vector<ToneRun> expected = {{c.frequency_hz, c.ticks}};
  EXPECT_EQ(tone_runs(rig.sim.world.tone_changes(), rig.sim.world.now_pit()), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Tones, ToneTiming,
    ::testing::Values(ToneCase{tick_tone.frequency_hz, tick_tone.duration, 3},
                      ToneCase{minute_beep.frequency_hz, minute_beep.duration, 16},
                      ToneCase{440, 0.01f, 0}, ToneCase{440, 0.0227f, 0}, ToneCase{440, 0.023f, 1},
                      ToneCase{440, 1.0f, 33}, ToneCase{440, -1.0f, 0}));

// Called during a tune's tail, a tone waits for the last rest to be about to start, then sounds
// right after it.
TEST(ToneAfterTune, WaitsForTheTailThenFollowsIt) {
  SoundRig rig;
  rig.player.play_music(quarter_chime);
  rig.run_until_pit(1545 * player_tick_pit);  // inside the gap after the last note
  rig.player.sound_tone(minute_beep.frequency_hz, minute_beep.duration);
  EXPECT_EQ(rig.tick_now(), 1588);  // the gap's last tick: the rest starts next
  rig.run_until_idle();
  const auto& changes = rig.sim.world.tone_changes();
  ASSERT_GE(changes.size(), 2u);
  EXPECT_EQ(changes[changes.size() - 2].pit, 1988 * player_tick_pit);
  EXPECT_EQ(changes[changes.size() - 2].frequency_hz, 1010u);
  EXPECT_EQ(changes.back().pit, (1988 + 16) * player_tick_pit);
}

// stop_sound silences at once, empties the queue and keeps the settings.
TEST(StopSound, SilencesAndKeepsSettings) {
  SoundRig rig;
  rig.player.play_music("l8o2");
  rig.player.sound_tone(300, 100.0f);
  rig.run_until_pit(10 * player_tick_pit);
  rig.player.stop_sound();
  const QueueCounters counters = rig.player.counters();
  EXPECT_EQ(counters.waiting_notes, 0u);
  EXPECT_EQ(counters.ticks_left, 0u);
  EXPECT_FALSE(counters.running);
  EXPECT_FALSE(rig.sim.world.player_running());
  EXPECT_EQ(rig.sim.world.tone_changes().back().frequency_hz, 0u);
  EXPECT_EQ(rig.player.settings().note_length, 8);
  EXPECT_EQ(rig.player.settings().octave, 2);
  // A tune afterwards plays from those settings.
  rig.sim.world.clear_tone_changes();
  rig.player.play_music("c");
  rig.run_until_idle();
  const std::vector<ToneRun> expected = {{262, units_to_ticks(7 * 100 / 8)},
                                         {0, units_to_ticks(100 / 8)}};
  EXPECT_EQ(tone_runs(rig.sim.world.tone_changes(), rig.sim.world.now_pit()), expected);
}

// A key pressed while a tune holds the caller is kept for the program to read.
TEST(KeysDuringTune, StayInTheKeyboardBuffer) {
  SoundRig rig;
  rig.sim.world.press_key_at(500 * player_tick_pit, "x");
  rig.player.play_music(quarter_chime);
  EXPECT_EQ(rig.tick_now(), 1539);  // a key does not shorten a tune
  ASSERT_EQ(rig.keys.size(), 1u);
  EXPECT_EQ(rig.keys.front(), "x");
}

// Escape while a tune holds the caller silences it and throws QuitRequested at once, also while
// a tune longer than the queue waits for room; a key typed before it stays in the buffer.
TEST(KeysDuringTune, EscapeStopsTheTuneAndQuits) {
  const std::string long_tune = "l16" + std::string(150, 'c');
  for (const std::string_view tune :
       {std::string_view(quarter_chime), std::string_view(long_tune)}) {
    SoundRig rig;
    rig.sim.world.press_key_at(100 * player_tick_pit, "x");
    rig.sim.world.press_key_at(500 * player_tick_pit, keys::character(keys::escape));
    EXPECT_THROW(rig.player.play_music(tune), QuitRequested) << tune;
    EXPECT_EQ(rig.tick_now(), 500) << tune;
    EXPECT_FALSE(rig.sim.world.player_running()) << tune;
    EXPECT_EQ(rig.sim.world.tone_changes().back().frequency_hz, 0u) << tune;
    EXPECT_EQ(rig.keys, KeyBuffer{"x"}) << tune;
  }
}

// A tune longer than the queue plays through in order, the queue never over its capacity.
TEST(LongTune, PlaysEveryNoteInOrder) {
  SoundRig rig;
  std::string tune = "l16";
  std::vector<unsigned> expected;
  const char letters[] = "cdefgab";
  for (int i = 0; i < 150; ++i) {
    tune += letters[i % 7];
    expected.push_back(static_cast<unsigned>(
        note_frequency(4, letter_semitones[static_cast<std::size_t>(letters[i % 7] - 'a')])));
  }
  rig.player.play_music(tune);
  EXPECT_LE(rig.player.counters().queued, SoundQueue::capacity);
  rig.run_until_idle();
  std::vector<unsigned> notes;
  for (const ToneRun& run : tone_runs(rig.sim.world.tone_changes(), rig.sim.world.now_pit())) {
    if (run.frequency_hz != 0) notes.push_back(run.frequency_hz);
  }
  // Neighbouring notes differ, so each run is one note.
  EXPECT_EQ(notes, expected);
}

}  // namespace
}  // namespace rodev::testing
