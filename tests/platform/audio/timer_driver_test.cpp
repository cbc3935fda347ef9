// The timer driver on a virtual clock: a run that fell behind while nobody waited on it
// catches up when someone waits again, the ticks of the last moments heard and those further
// back (the process was stopped or frozen) passed unheard, then goes on at each tick's time.
#include "platform/audio/timer_driver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>

#include "platform/time_units.h"

namespace rodev::testing {
namespace {

// A clock the test moves by hand. The driver's thread sleeps on it until the test has moved
// it to the deadline; the test can wait until the thread sleeps towards an instant ahead,
// which is when it has run every tick due.
class VirtualClock {
 public:
  TickClock tick_clock() {
    return {[this] {
              std::lock_guard lock(mutex_);
              return now_;
            },
            [this](std::int64_t deadline_ns) {
              std::unique_lock lock(mutex_);
              sleeping_until_ = deadline_ns;
              changed_.notify_all();
              changed_.wait(lock, [&] { return released_ || now_ >= deadline_ns; });
              sleeping_until_.reset();
            }};
  }

  void advance(std::int64_t ns) {
    {
      std::lock_guard lock(mutex_);
      now_ += ns;
    }
    changed_.notify_all();
  }

  // Whether the driver's thread came to sleep towards an instant still ahead, within a few
  // seconds of real time.
  bool wait_for_sleep() {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(5),
                             [&] { return sleeping_until_ && *sleeping_until_ > now_; });
  }

  // Ends every sleep, so that the driver's thread can stop.
  void release() {
    {
      std::lock_guard lock(mutex_);
      released_ = true;
    }
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::int64_t now_ = 50 * nanoseconds_per_second;
  std::optional<std::int64_t> sleeping_until_;
  bool released_ = false;
};

// A player that never ends and counts the ticks it was advanced by, heard and unheard.
class CountingPlayer final : public TickedPlayer {
 public:
  bool running() const override { return true; }
  unsigned advance_tick() override {
    ++heard;
    return 0;
  }
  unsigned pass_tick() override {
    ++passed;
    return 0;
  }
  std::atomic<std::int64_t> heard{0};
  std::atomic<std::int64_t> passed{0};
};

struct TimerOnVirtualTime {
  TimerOnVirtualTime() { driver.attach(player); }
  ~TimerOnVirtualTime() {
    driver.detach();
    clock.release();
  }
  VirtualClock clock;
  CountingPlayer player;
  TimerAudioDriver driver{clock.tick_clock()};
};

// Whole player ticks in `ns`.
std::int64_t ticks_in(std::int64_t ns) {
  return ns_to_pit(ns) / player_tick_pit;
}

TEST(TimerDriver, RunLeftBehindHearsOnlyItsLastTicksThenKeepsTime) {
  struct Case {
    const char* what;
    std::int64_t behind_ns;
    bool all_heard;  // else only the ticks of the last late_tick_limit_ns are heard
  };
  const Case cases[] = {
      {"a moment behind", late_tick_limit_ns / 2, true},
      {"just within the limit", late_tick_limit_ns - 2 * nanoseconds_per_millisecond, true},
      {"half a second behind", nanoseconds_per_second / 2, false},
      {"an hour behind", 3600 * nanoseconds_per_second, false},
  };
  for (const Case& c : cases) {
    TimerOnVirtualTime timer;
    timer.driver.player_started();
    timer.clock.advance(c.behind_ns);
    timer.driver.set_awaited(true);
    ASSERT_TRUE(timer.clock.wait_for_sleep()) << c.what;
    // Every tick due has run, none twice; of those, the ones within the limit of now were heard
    // (give or take the one the limit falls on).
    EXPECT_EQ(timer.player.heard + timer.player.passed, ticks_in(c.behind_ns)) << c.what;
    if (c.all_heard) {
      EXPECT_EQ(timer.player.passed, 0) << c.what;
    } else {
      EXPECT_NEAR(timer.player.heard, ticks_in(late_tick_limit_ns), 1) << c.what;
    }
    // From there on, one tick heard at each tick's time (a microsecond over, for the rounding).
    const std::int64_t heard = timer.player.heard;
    const std::int64_t passed = timer.player.passed;
    timer.clock.advance(pit_to_ns(player_tick_pit) + 1000);
    ASSERT_TRUE(timer.clock.wait_for_sleep()) << c.what;
    EXPECT_EQ(timer.player.heard, heard + 1) << c.what;
    EXPECT_EQ(timer.player.passed, passed) << c.what;
  }
}

}  // namespace
}  // namespace rodev::testing
