// Sound placed ahead of the ticks (the sound server device's placer) on a fake output that
// plays what it is given in virtual time: a tune asked for at T sounds from T on, each element
// at its tick; tunes queued behind follow without a break; a stop leaves nothing to be heard.
#include "platform/audio/sound_placer.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/time_units.h"

namespace rodev::testing {
namespace {

constexpr unsigned rate = 48000;

// The queue as the placer sees it: elements by serial, the first `started` of them begun.
struct ScriptedQueue final : TickedPlayer {
  std::vector<Element> elements;
  std::uint64_t started = 0;
  bool running() const override { return started < elements.size(); }
  unsigned advance_tick() override { return 0; }
  std::uint64_t next_serial() const override { return started; }
  std::uint64_t end_serial() const override { return elements.size(); }
  bool waiting_element(std::uint64_t serial, Element& element) const override {
    if (serial < started || serial >= elements.size()) return false;
    element = elements[serial];
    return true;
  }
};

// An output that plays every sample written, in order, from when it is written or when what
// it held ends, whichever is later; a flush drops what it holds from that moment on.
struct VirtualOutput final : PlacedOutput {
  std::int64_t now_ns = 0;
  std::vector<std::int64_t> heard_ns;  // when each sample of the stream sounds
  std::vector<std::int16_t> heard;
  int cached_plays = 0;
  bool has_cache = false;
  std::int64_t cached_at_ns = -1;

  std::int64_t ends_ns() const {
    return heard_ns.empty() ? 0 : heard_ns.back() + nanoseconds_per_second / rate;
  }
  bool write(const std::int16_t* samples, std::size_t count) override {
    const std::int64_t start = std::max(now_ns, ends_ns());
    for (std::size_t i = 0; i < count; ++i) {
      heard_ns.push_back(start + static_cast<std::int64_t>(i) * nanoseconds_per_second / rate);
      heard.push_back(samples[i]);
    }
    return true;
  }
  void flush() override {
    while (!heard_ns.empty() && heard_ns.back() >= now_ns) {
      heard_ns.pop_back();
      heard.pop_back();
    }
  }
  // A cached tone sounds beside the stream, at once.
  bool play_cached(const TickedPlayer::Element&,
                   const std::vector<std::int16_t>& samples) override {
    if (!has_cache || samples.empty()) return false;
    ++cached_plays;
    cached_at_ns = now_ns;
    return true;
  }
  // When the sound changes between silent and sounding, from sample to sample.
  std::vector<std::int64_t> edges() const {
    std::vector<std::int64_t> at;
    for (std::size_t i = 0; i < heard.size(); ++i) {
      const bool sounding = heard[i] != 0;
      const bool before = i > 0 && heard[i - 1] != 0;
      if (sounding != before) at.push_back(heard_ns[i]);
    }
    return at;
  }
};

std::int64_t tick_ns(std::int64_t ticks) {
  return pit_to_ns(ticks * player_tick_pit);
}

constexpr std::int64_t T = 5 * nanoseconds_per_second;
constexpr std::int64_t one_sample_ns = nanoseconds_per_second / rate + 1;

// A tune asked for at T: its notes start and end at their ticks from T on, and a tune queued
// behind it half-way through follows its last element without a break.
TEST(SoundPlacer, TuneStartsAtItsCallAndEachElementAtItsTick) {
  VirtualOutput output;
  SoundPlacer placer(output, rate);
  ScriptedQueue queue;
  queue.elements = {{880, 100}, {0, 10}, {660, 50}};
  output.now_ns = T;
  placer.run_started(queue, T);
  queue.started = 1;
  output.now_ns = T + tick_ns(60);
  queue.elements.push_back({440, 30});
  placer.elements_queued(queue, output.now_ns);

  // On at tick 1, off for the gap, on again at 111 and on without a break through the 440
  // queued behind, to tick 191.
  const std::vector<std::int64_t> edges = output.edges();
  ASSERT_EQ(edges.size(), 3u) << "a break between the tune and the one queued behind";
  EXPECT_NEAR(edges[0], T + tick_ns(1), one_sample_ns);
  EXPECT_NEAR(edges[1], T + tick_ns(101), one_sample_ns);
  EXPECT_NEAR(edges[2], T + tick_ns(111), one_sample_ns);
  EXPECT_NEAR(output.ends_ns(), T + tick_ns(191), one_sample_ns);
}

// A stop x after the start: nothing placed is heard after the stop, whenever it comes.
TEST(SoundPlacer, NothingPlacedIsHeardAfterAStop) {
  for (const std::int64_t x : {tick_ns(2), std::int64_t{200'000'000}, std::int64_t{900'000'000}}) {
    VirtualOutput output;
    SoundPlacer placer(output, rate);
    ScriptedQueue queue;
    queue.elements = {{988, 348}, {0, 49}, {880, 348}, {0, 49}};
    output.now_ns = T;
    placer.run_started(queue, T);
    output.now_ns = T + x;
    queue.elements.clear();
    queue.started = 0;
    placer.silence(queue, T + x);
    ASSERT_FALSE(output.heard_ns.empty());
    EXPECT_LT(output.heard_ns.back(), T + x) << x;
    // The next tune, asked for later, starts at its own call, not behind the dropped sound.
    const std::int64_t later = T + x + 50'000'000;
    output.now_ns = later;
    queue.elements = {{523, 31}};
    placer.run_started(queue, later);
    EXPECT_NEAR(output.edges().back(), later + tick_ns(1), one_sample_ns) << x;
  }
}

// A lone short tone goes to the cache when there is one; a tune queued behind it while it
// sounds still starts at its tick.
TEST(SoundPlacer, LoneToneFromTheCacheAndTheTuneBehindItOnTime) {
  VirtualOutput output;
  output.has_cache = true;
  SoundPlacer placer(output, rate);
  ScriptedQueue queue;
  queue.elements = {{130, 3}};
  output.now_ns = T;
  placer.run_started(queue, T);
  EXPECT_EQ(output.cached_plays, 1);
  queue.elements.push_back({1010, 16});
  output.now_ns = T + tick_ns(2);
  placer.elements_queued(queue, output.now_ns);
  // The cached tone sounds at once (a tick early at most), the beep at tick 4, to tick 20.
  EXPECT_EQ(output.cached_at_ns, T);
  ASSERT_EQ(output.edges().size(), 1u);
  EXPECT_NEAR(output.edges().front(), T + tick_ns(4), one_sample_ns);
  EXPECT_NEAR(output.ends_ns(), T + tick_ns(20), one_sample_ns);
  EXPECT_TRUE(placer.placed_any());

  ScriptedQueue long_tone;
  long_tone.elements = {{130, 200}};
  VirtualOutput other;
  other.has_cache = true;
  SoundPlacer long_placer(other, rate);
  long_placer.run_started(long_tone, T);
  EXPECT_EQ(other.cached_plays, 0) << "a long tone is no cached sample";
}

}  // namespace
}  // namespace rodev::testing
