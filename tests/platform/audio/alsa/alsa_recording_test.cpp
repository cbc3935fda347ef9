// The real audio path end to end: the player's ticks paced by an ALSA stream that writes to a
// file, the recording measured sample by sample against the tunes' lengths and pitches; and the
// silent fallback when the device does not exist.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/alsa/alsa_device.h"
#include "platform/audio/timer_driver.h"
#include "platform/time_units.h"
#include "sound/chimes.h"
#include "sound/tune_player.h"
#include "thread_terminal.h"

namespace rodev::testing {
namespace {

// A run of samples that are all silent or all sounding.
struct SampleRun {
  bool sounding;
  std::int64_t start;
  std::int64_t end;  // one past the last sample
};

std::vector<std::int16_t> read_samples(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::int16_t> samples;
  std::int16_t sample = 0;
  while (in.read(reinterpret_cast<char*>(&sample), sizeof sample)) samples.push_back(sample);
  return samples;
}

std::vector<SampleRun> sample_runs(const std::vector<std::int16_t>& samples) {
  std::vector<SampleRun> runs;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const bool sounding = samples[i] != 0;
    if (runs.empty() || runs.back().sounding != sounding) {
      runs.push_back({sounding, static_cast<std::int64_t>(i), static_cast<std::int64_t>(i) + 1});
    } else {
      runs.back().end = static_cast<std::int64_t>(i) + 1;
    }
  }
  return runs;
}

// The first sample at which tick `tick` (counted from the start) has run, at `rate`.
std::int64_t tick_sample(std::int64_t tick, std::int64_t rate) {
  const std::int64_t scaled = tick * player_tick_pit * rate;
  return (scaled + pit_hz - 1) / pit_hz;
}

// Mean length in samples of one cycle of the wave in [start, end): first to last rising edge.
double measured_period(const std::vector<std::int16_t>& samples, std::int64_t start,
                       std::int64_t end, int& cycles) {
  std::int64_t first = -1;
  std::int64_t last = -1;
  cycles = 0;
  for (std::int64_t i = start + 1; i < end; ++i) {
    if (samples[static_cast<std::size_t>(i - 1)] < 0 && samples[static_cast<std::size_t>(i)] > 0) {
      if (first < 0)
        first = i;
      else
        ++cycles;
      last = i;
    }
  }
  return cycles > 0 ? static_cast<double>(last - first) / cycles : 0.0;
}

// Waits (polling, as a test may) until the player has stopped by itself.
void wait_until_idle(const TunePlayer& player) {
  for (int i = 0; i < 20000 && player.counters().running; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

std::string temporary_path(const char* name) {
  return (::testing::TempDir() + name + std::to_string(::getpid()) + ".raw");
}

// A recorded element: its frequency (0: silence) and player ticks.
struct Expected {
  unsigned frequency_hz;
  std::int64_t ticks;
};

// Records what `play` sounds through the device into a file and returns its samples. A stream
// that never opened leaves the tune on the timer and the file empty: that fails the test.
template <typename Play>
std::vector<std::int16_t> record(const char* name, Play play) {
  const std::string path = temporary_path(name);
  {
    ThreadTerminal terminal;
    std::unique_ptr<AudioDriver> driver = open_alsa_driver("file:'" + path + "',raw");
    EXPECT_NE(driver, nullptr);
    if (!driver) return {};
    KeyBuffer keys;
    TunePlayer player(terminal, *driver, keys);
    play(player);
    wait_until_idle(player);
    EXPECT_FALSE(player.counters().running);
    EXPECT_EQ(terminal.missed_wakes, 0);
  }  // closing the driver drains the stream into the file
  std::vector<std::int16_t> samples = read_samples(path);
  std::remove(path.c_str());
  EXPECT_FALSE(samples.empty()) << "nothing was recorded through the ALSA stream";
  return samples;
}

// Checks that the sounding runs of `samples` are `elements` (from tick 1 on, after the lead
// silence the driver put first), each within a sample at either end, each long tone at the
// timer's pitch.
void expect_elements(const std::vector<std::int16_t>& samples,
                     const std::vector<Expected>& elements) {
  const std::int64_t rate = alsa_requested_rate;
  std::vector<SampleRun> expected;
  std::int64_t tick = 1;
  for (const Expected& e : elements) {
    if (e.frequency_hz != 0) {
      expected.push_back({true, tick_sample(tick, rate), tick_sample(tick + e.ticks, rate)});
    }
    tick += e.ticks;
  }
  std::vector<SampleRun> sounding;
  for (const SampleRun& run : sample_runs(samples)) {
    if (run.sounding) sounding.push_back(run);
  }
  ASSERT_EQ(sounding.size(), expected.size());
  // The driver may put silence before a start, so that starts sound a fixed time after they
  // were asked for; every element is then exact from there on.
  const std::int64_t lead = sounding.front().start - expected.front().start;
  EXPECT_GE(lead, 0);
  EXPECT_LT(lead, rate / 2);
  for (SampleRun& run : expected) {
    run.start += lead;
    run.end += lead;
  }
  std::size_t tone = 0;
  for (const Expected& e : elements) {
    if (e.frequency_hz == 0) continue;
    const SampleRun& got = sounding[tone];
    const SampleRun& want = expected[tone++];
    EXPECT_NEAR(got.start, want.start, 1) << e.frequency_hz;
    EXPECT_NEAR(got.end, want.end, 1) << e.frequency_hz;
    if (e.ticks < 100) continue;  // too short for whole cycles to count
    int cycles = 0;
    const double period = measured_period(samples, got.start, got.end, cycles);
    const double timer_period =
        std::floor(static_cast<double>(pit_hz) / e.frequency_hz) * rate / pit_hz;
    EXPECT_NEAR(period, timer_period, 2.0 / cycles) << e.frequency_hz;
  }
  // After the last tone only silence: the device was drained, nothing cut off or added.
  EXPECT_EQ(sample_runs(samples).back().sounding, false);
}

// The quarter chime recorded through the device: every tone starts and ends within a sample of
// its tick and sounds at the timer's pitch.
TEST(AlsaRecording, QuarterChimeIsExactInSamples) {
  if (!alsa_built_in()) GTEST_SKIP() << "built without ALSA";
  const auto samples = record("rodev_quarter", [](TunePlayer& p) { p.play_music(quarter_chime); });
  // clang-format off
  expect_elements(samples, {{988, 348}, {0, 49}, {880, 348}, {0, 49}, {784, 348}, {0, 49},
                            {587, 348}, {0, 49}, {0, 399}});
  // clang-format on
}

// The 5 ms tick, the last sound before the device closes, is recorded whole; so is a stroke.
TEST(AlsaRecording, TickAndStrokeSurviveTheClose) {
  if (!alsa_built_in()) GTEST_SKIP() << "built without ALSA";
  const auto tick = record("rodev_tick", [](TunePlayer& p) {
    p.sound_tone(tick_tone.frequency_hz, tick_tone.duration);
  });
  expect_elements(tick, {{130, 3}});
  const auto stroke = record("rodev_stroke", [](TunePlayer& p) { p.play_music(hour_stroke); });
  expect_elements(stroke, {{523, 31}, {0, 4}, {262, 348}, {0, 49}, {0, 399}});
}

// A device that does not exist: the tune still plays, silently and on the timer, and nothing at
// all is printed.
TEST(AlsaFallback, MissingDevicePlaysSilentlyOnTheTimer) {
  if (!alsa_built_in()) GTEST_SKIP() << "built without ALSA";
  ::testing::internal::CaptureStderr();
  ThreadTerminal terminal;
  {
    std::unique_ptr<AudioDriver> driver = open_alsa_driver("rodev_no_such_device");
    ASSERT_NE(driver, nullptr);
    KeyBuffer keys;
    TunePlayer player(terminal, *driver, keys);
    const std::int64_t start = monotonic_now_ns();
    player.play_music("l64cdc");
    const std::int64_t returned = monotonic_now_ns();
    wait_until_idle(player);
    EXPECT_FALSE(player.counters().running);
    // The call held until its tail: the first note and the second's tone, 31 ticks.
    EXPECT_GE(returned - start, pit_to_ns(31 * player_tick_pit));
  }
  EXPECT_EQ(terminal.missed_wakes, 0);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

// The timer driver wakes a waiting caller exactly when its wait can end, and never for a tone
// that nobody waits on.
TEST(TimerDriver, WakesOnlyWhenAWaitCanEnd) {
  ThreadTerminal terminal;
  TimerAudioDriver driver;
  KeyBuffer keys;
  TunePlayer player(terminal, driver, keys);
  player.sound_tone(minute_beep.frequency_hz, minute_beep.duration);
  wait_until_idle(player);
  EXPECT_EQ(terminal.wakes, 0);
  player.play_music("l64cdefg");
  EXPECT_EQ(terminal.wakes, 1);
  EXPECT_EQ(terminal.missed_wakes, 0);
  wait_until_idle(player);
  EXPECT_EQ(terminal.wakes, 1);
}

}  // namespace
}  // namespace rodev::testing
