// The fail-over between a device and the timer, with a scripted device, and the reading of the
// sound settings.
#include "platform/audio/failover_driver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/audio/driver_factory.h"

namespace rodev::testing {
namespace {

// A player of one tone `ticks_total` ticks long, which counts the ticks it was given.
class CountingPlayer final : public TickedPlayer {
 public:
  explicit CountingPlayer(int ticks_total) : left_(ticks_total) {}
  bool running() const override { return left_ > 0; }
  unsigned advance_tick() override {
    ++ticks;
    if (left_ > 0) --left_;
    return left_ > 0 ? 440 : 0;
  }
  std::atomic<int> ticks = 0;

 private:
  std::atomic<int> left_;
};

// What the scripted devices saw, across every device the fail-over opened.
struct DeviceLog {
  std::mutex mutex;
  int opens = 0;        // tries, answered or refused
  int starts = 0;       // starts that reached an open device
  bool refuse = false;  // the next tries fail
  int dead_below = 0;   // devices opened before this many opens find at a call they failed
};

class ScriptedDevice final : public AudioDevice {
 public:
  ScriptedDevice(DeviceLog& log, int number) : log_(log), number_(number) {}
  void attach(TickedPlayer&) override {}
  void detach() override {}
  void player_started() override {
    std::lock_guard lock(log_.mutex);
    if (number_ < log_.dead_below) {
      failed_ = true;
      return;
    }
    ++log_.starts;
  }
  void elements_queued() override { failed_ = failed_ || number_ < log_.dead_below; }
  void silence() override {}
  bool has_failed() const override { return failed_; }
  bool played() const override { return true; }

 private:
  DeviceLog& log_;
  int number_;
  bool failed_ = false;
};

AudioDeviceOpener scripted_opener(DeviceLog& log) {
  return [&log]() -> Result<std::unique_ptr<AudioDevice>> {
    std::lock_guard lock(log.mutex);
    ++log.opens;
    if (log.refuse) return Failure{"refused"};
    return std::unique_ptr<AudioDevice>(std::make_unique<ScriptedDevice>(log, log.opens - 1));
  };
}

// Short intervals, so the test runs in a fraction of a second.
constexpr RetryIntervals quick{400'000'000, 800'000'000};

void sleep_ms(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// A missing device is tried at the first start and then only at a start after the longer
// interval; while it is missing the timer plays, and the first start after it answers goes
// to it.
TEST(AudioFailover, MissingDeviceIsTriedAgainOnlyOnAStartAfterTheLongInterval) {
  DeviceLog log;
  log.refuse = true;
  FailoverAudioDriver driver(scripted_opener(log), quick);
  CountingPlayer player(3);
  driver.attach(player);
  EXPECT_EQ(log.opens, 0) << "a device opened before anything was to play";

  driver.player_started();
  EXPECT_EQ(log.opens, 1);
  EXPECT_FALSE(driver.on_device());
  sleep_ms(20);
  driver.catch_up();
  EXPECT_EQ(player.ticks, 3) << "the timer plays while no device does";
  EXPECT_EQ(log.opens, 1) << "tried again before the interval";

  sleep_ms(850);  // no start: no try, however long
  EXPECT_EQ(log.opens, 1);
  log.refuse = false;
  CountingPlayer next(3);
  driver.detach();
  driver.attach(next);
  driver.player_started();
  EXPECT_EQ(log.opens, 2);
  EXPECT_TRUE(driver.on_device());
  EXPECT_EQ(log.starts, 1);
  driver.detach();
}

// The timer keeps every run on time, a device or none: a device that breaks in a run (found
// when a tune is queued behind) is let go with the run's ticks unchanged; the next starts
// stay silent until the shorter interval since its opening has passed, and then a fresh
// device takes them.
TEST(AudioFailover, BrokenDeviceLeavesTheRunOnTimeAndComesBackAfterTheShortInterval) {
  DeviceLog log;
  FailoverAudioDriver driver(scripted_opener(log), quick);
  CountingPlayer player(200);  // about 343 ms of tone
  driver.attach(player);
  const std::int64_t started = monotonic_now_ns();
  driver.player_started();
  ASSERT_TRUE(driver.on_device());
  EXPECT_EQ(log.starts, 1);

  sleep_ms(50);
  log.dead_below = 1;
  driver.elements_queued();
  EXPECT_FALSE(driver.on_device());
  sleep_ms(50);
  driver.catch_up();
  const std::int64_t expected = ns_to_pit(monotonic_now_ns() - started) / player_tick_pit;
  EXPECT_NEAR(player.ticks, expected, 2) << "the run lost its time with its device";

  // Before the interval: a start plays on the timer, and no device is tried.
  driver.silence();
  CountingPlayer second(2);
  driver.detach();
  driver.attach(second);
  driver.player_started();
  EXPECT_EQ(log.opens, 1);
  sleep_ms(10);
  driver.catch_up();
  EXPECT_EQ(second.ticks, 2);

  sleep_ms(300);  // over 400 ms since the opening
  CountingPlayer third(2);
  driver.detach();
  driver.attach(third);
  driver.player_started();
  EXPECT_EQ(log.opens, 2);
  EXPECT_TRUE(driver.on_device());
  EXPECT_EQ(log.starts, 2);
  driver.detach();
}

// A device that finds at a start that it has failed (a sound server that went away while the
// clock was quiet): the timer keeps the run on time, and a fresh device takes the same start
// when the dead one was opened long enough ago, else a later one.
TEST(AudioFailover, DeviceFoundDeadAtAStartIsReplacedAtOnceWhenItsOpeningIsLongAgo) {
  DeviceLog log;
  FailoverAudioDriver driver(scripted_opener(log), quick);
  CountingPlayer player(1000);
  driver.attach(player);
  driver.player_started();
  ASSERT_EQ(log.opens, 1);
  EXPECT_EQ(log.starts, 1);
  driver.silence();

  log.dead_below = 1;  // the server goes away at once: found at the next start, too soon to retry
  driver.player_started();
  EXPECT_EQ(log.opens, 1);
  EXPECT_FALSE(driver.on_device());
  sleep_ms(20);
  driver.catch_up();
  EXPECT_GT(player.ticks, 5) << "the timer did not keep the run going";
  driver.silence();

  sleep_ms(450);  // past the interval since the last opening, and the server is back
  driver.player_started();
  EXPECT_EQ(log.opens, 2);
  EXPECT_EQ(log.starts, 2);
  EXPECT_TRUE(driver.on_device());

  sleep_ms(450);
  log.dead_below = 2;  // gone again and back, found long after the opening: replaced at once
  driver.silence();
  driver.player_started();
  EXPECT_EQ(log.opens, 3);
  EXPECT_EQ(log.starts, 3) << "the start that found the dead device was lost";
  EXPECT_TRUE(driver.on_device());
  driver.detach();
}

// Each value of RODEV_EZAVU_SOUND, and the device name beside it.
TEST(AudioSettings, SoundValuesInAnyCaseWithBlanksAround) {
  struct Case {
    const char* value;
    bool accepted;
    SoundMode mode;
  };
  // clang-format off
  const Case cases[] = {
      {nullptr, true, SoundMode::on},   {"", true, SoundMode::on},
      {"on", true, SoundMode::on},      {" ON\t", true, SoundMode::on},
      {"off", true, SoundMode::off},    {"Off ", true, SoundMode::off},
      {"bell", true, SoundMode::bell},  {"  BeLL", true, SoundMode::bell},
      {"0", false, SoundMode::on},      {"no", false, SoundMode::on},
      {"bells", false, SoundMode::on},  {"o n", false, SoundMode::on},
  };
  // clang-format on
  for (const Case& c : cases) {
    const Result<AudioSettings> settings = audio_settings_from(c.value, nullptr);
    ASSERT_EQ(settings.ok(), c.accepted) << (c.value ? c.value : "(unset)");
    if (c.accepted) {
      EXPECT_EQ(settings.value().mode, c.mode) << c.value;
    } else {
      EXPECT_EQ(settings.reason().find('\n'), std::string::npos);
      EXPECT_NE(settings.reason().find("on, off or bell"), std::string::npos) << settings.reason();
    }
  }
  EXPECT_EQ(audio_settings_from("on", "hw:1").value().device_name, "hw:1");
  EXPECT_EQ(audio_settings_from("on", nullptr).value().device_name, "");
}

}  // namespace
}  // namespace rodev::testing
