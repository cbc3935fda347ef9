// The timer driver on a virtual clock: a run that fell behind while nobody waited on it
// catches up when someone waits again, unless it fell further behind than the driver's grace
// (a suspended machine), when it goes on from now instead.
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

// A player that never ends and counts the ticks it was advanced by.
class CountingPlayer final : public TickedPlayer {
 public:
  bool running() const override { return true; }
  unsigned advance_tick() override {
    ++ticks;
    return 0;
  }
  std::atomic<std::int64_t> ticks{0};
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

TEST(TimerDriver, RunLeftBehindCatchesUpWithinTheGraceAndStartsAfreshBeyondIt) {
  struct Case {
    const char* what;
    std::int64_t behind_ns;
    std::int64_t ticks_run;  // once the driver keeps time again
  };
  const Case cases[] = {
      {"a moment behind", nanoseconds_per_second / 2, ticks_in(nanoseconds_per_second / 2)},
      {"just within the grace", nanoseconds_per_second * 9 / 10,
       ticks_in(nanoseconds_per_second * 9 / 10)},
      {"beyond the grace", nanoseconds_per_second * 3 / 2, 0},
      {"far beyond", 3600 * nanoseconds_per_second, 0},
  };
  for (const Case& c : cases) {
    TimerOnVirtualTime timer;
    timer.driver.player_started();
    timer.clock.advance(c.behind_ns);
    timer.driver.set_awaited(true);
    ASSERT_TRUE(timer.clock.wait_for_sleep()) << c.what;
    EXPECT_EQ(timer.player.ticks, c.ticks_run) << c.what;
    // From there on, one tick at each tick's time (a microsecond over, for the rounding).
    timer.clock.advance(pit_to_ns(player_tick_pit) + 1000);
    ASSERT_TRUE(timer.clock.wait_for_sleep()) << c.what;
    EXPECT_EQ(timer.player.ticks, c.ticks_run + 1) << c.what;
  }
}

}  // namespace
}  // namespace rodev::testing
