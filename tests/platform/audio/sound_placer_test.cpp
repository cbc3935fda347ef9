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
  unsigned pass_tick() override { return 0; }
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
  bool behind = false;  // the next write is refused and what the output holds dropped

  std::int64_t ends_ns() const {
    return heard_ns.empty() ? 0 : heard_ns.back() + nanoseconds_per_second / rate;
  }
  bool write(const std::int16_t* samples, std::size_t count) override {
    if (behind) {
      behind = false;
      flush();
      return false;
    }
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
  // When the sound changes between silent and sounding, from sample to sample; a stretch of
  // time in which nothing was written is silent.
  std::vector<std::int64_t> edges() const {
    const std::int64_t sample_ns = nanoseconds_per_second / rate;
    std::vector<std::int64_t> at;
    bool was_sounding = false;
    for (std::size_t i = 0; i < heard.size(); ++i) {
      if (was_sounding && heard_ns[i] - heard_ns[i - 1] > sample_ns + 1) {
        at.push_back(heard_ns[i - 1] + sample_ns);
        was_sounding = false;
      }
      const bool sounding = heard[i] != 0;
      if (sounding != was_sounding) at.push_back(heard_ns[i]);
      was_sounding = sounding;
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

// A lone tick goes to the stream like any element, at its tick; a beep queued behind it while
// it sounds follows it at its own tick, with the silence between them written too.
TEST(SoundPlacer, LoneToneAndTheToneQueuedBehindItOnTheirTicks) {
  VirtualOutput output;
  SoundPlacer placer(output, rate);
  ScriptedQueue queue;
  queue.elements = {{130, 3}, {0, 2}};
  output.now_ns = T;
  placer.run_started(queue, T);
  queue.elements.push_back({1010, 16});
  output.now_ns = T + tick_ns(2);
  placer.elements_queued(queue, output.now_ns);
  const std::vector<std::int64_t> edges = output.edges();
  ASSERT_EQ(edges.size(), 3u);
  EXPECT_NEAR(edges[0], T + tick_ns(1), one_sample_ns);
  EXPECT_NEAR(edges[1], T + tick_ns(4), one_sample_ns);
  EXPECT_NEAR(edges[2], T + tick_ns(6), one_sample_ns);
  EXPECT_NEAR(output.ends_ns(), T + tick_ns(22), one_sample_ns);
  EXPECT_TRUE(placer.placed_any());
}

// The rest of a tune queued when the output has run dry, `late` after its moment (the
// program or the server was held up): a little late it is heard whole from now; later than
// that, what is past is left out and the tune goes on from where it is due now.
TEST(SoundPlacer, SoundQueuedLateIsLeftOutAsFarAsItIsPast) {
  struct Case {
    std::int64_t late_ns;
    std::int64_t onset_ns;  // of the 660, from the moment it is queued (-1: not heard)
    std::int64_t end_ns;    // of the 660, from the run's start
  };
  // The rest is due at tick 11 and the 660 at tick 111 (190.5 ms), to tick 411 (705.4 ms).
  const std::int64_t rest = tick_ns(100);
  for (const Case& c :
       {Case{50'000'000, rest, 50'000'000 + tick_ns(411)},
        Case{100'000'000, rest, 100'000'000 + tick_ns(411)}, Case{300'000'000, 0, tick_ns(411)},
        Case{600'000'000, 0, tick_ns(411)}, Case{1'000'000'000, -1, 0}}) {
    VirtualOutput output;
    SoundPlacer placer(output, rate);
    ScriptedQueue queue;
    queue.elements = {{880, 10}};
    output.now_ns = T;
    placer.run_started(queue, T);
    queue.started = 1;
    const std::int64_t queued = T + tick_ns(11) + c.late_ns;
    output.now_ns = queued;
    queue.elements.push_back({0, 100});
    queue.elements.push_back({660, 300});
    placer.elements_queued(queue, queued);
    const std::vector<std::int64_t> edges = output.edges();
    if (c.onset_ns < 0) {
      EXPECT_LT(output.ends_ns(), queued) << c.late_ns << " ns late: nothing more heard";
      continue;
    }
    ASSERT_EQ(edges.size(), 3u) << c.late_ns;
    EXPECT_NEAR(edges[2], queued + c.onset_ns, one_sample_ns) << c.late_ns;
    EXPECT_NEAR(output.ends_ns(), T + c.end_ns, one_sample_ns) << c.late_ns;
  }
}

// An output too far behind refuses a placement and drops what it held: the next elements
// sound at their own moment, not behind the sound that was dropped.
TEST(SoundPlacer, AfterARefusedPlacementTheNextSoundsAtItsMoment) {
  VirtualOutput output;
  SoundPlacer placer(output, rate);
  ScriptedQueue queue;
  queue.elements = {{880, 100}};
  output.now_ns = T;
  placer.run_started(queue, T);
  output.now_ns = T + tick_ns(5);
  output.behind = true;
  queue.elements.push_back({660, 100});
  placer.elements_queued(queue, output.now_ns);
  output.now_ns = T + tick_ns(10);
  queue.elements.push_back({440, 50});
  placer.elements_queued(queue, output.now_ns);
  const std::vector<std::int64_t> edges = output.edges();
  ASSERT_EQ(edges.size(), 3u);
  EXPECT_NEAR(edges[1], T + tick_ns(5), one_sample_ns) << "the 880 is cut where it was dropped";
  EXPECT_NEAR(edges[2], T + tick_ns(201), one_sample_ns);
  EXPECT_NEAR(output.ends_ns(), T + tick_ns(251), one_sample_ns);
}

}  // namespace
}  // namespace rodev::testing
