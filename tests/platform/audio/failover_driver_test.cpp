// The fail-over between a device and the timer, with a scripted device, and the reading of the
// sound settings.
#include "platform/audio/failover_driver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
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
  unsigned pass_tick() override {
    advance_tick();
    return 0;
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

// The clock the fail-over spaces its tries on, moved by the test.
struct VirtualClock {
  std::int64_t now_ns = 1'000 * nanoseconds_per_second;
  void advance_s(double seconds) { now_ns += static_cast<std::int64_t>(seconds * 1e9); }
  std::function<std::int64_t()> reader() {
    return [this] { return now_ns; };
  }
};

// The fail-over under test, with the default intervals (10 s after a device that played, a
// minute while none has) on a virtual clock, and a player of a long tone attached.
struct FailoverFixture {
  DeviceLog log;
  VirtualClock clock;
  FailoverAudioDriver driver{scripted_opener(log), RetryIntervals{}, clock.reader()};
  CountingPlayer player{1'000'000};
  FailoverFixture() { driver.attach(player); }
  ~FailoverFixture() { driver.detach(); }
  // A start after `seconds` more, the last run stopped first.
  void start_after(double seconds) {
    driver.silence();
    clock.advance_s(seconds);
    driver.player_started();
  }
};

// A missing device is tried at the first start and then only at a start a minute after the
// last try, however many starts come between or however long no start comes; the first
// start after it answers goes to it.
TEST(AudioFailover, MissingDeviceIsTriedAgainOnlyOnAStartAMinuteAfterTheLastTry) {
  FailoverFixture f;
  f.log.refuse = true;
  EXPECT_EQ(f.log.opens, 0) << "a device opened before anything was to play";

  f.driver.player_started();
  EXPECT_EQ(f.log.opens, 1);
  EXPECT_FALSE(f.driver.on_device());
  for (int second = 1; second < 60; ++second) f.start_after(1);  // a tick every second
  EXPECT_EQ(f.log.opens, 1) << "tried again within the minute";

  f.log.refuse = false;
  f.start_after(1);
  EXPECT_EQ(f.log.opens, 2);
  EXPECT_TRUE(f.driver.on_device());
  EXPECT_EQ(f.log.starts, 1);

  // An hour without a start opens nothing by itself.
  FailoverFixture idle;
  idle.log.refuse = true;
  idle.driver.player_started();
  idle.clock.advance_s(3600);
  idle.driver.elements_queued();
  idle.driver.silence();
  EXPECT_EQ(idle.log.opens, 1);
}

// A device that breaks in a run (found when a tune is queued behind) is let go; the next
// starts stay on the timer until 10 s since its opening have passed, and then a fresh device
// takes them. The same holds for a device that hangs: it says so as a failure.
TEST(AudioFailover, BrokenDeviceComesBackAtTheFirstStartTenSecondsAfterItsOpening) {
  FailoverFixture f;
  f.driver.player_started();
  ASSERT_TRUE(f.driver.on_device());
  EXPECT_EQ(f.log.starts, 1);

  f.clock.advance_s(2);
  f.log.dead_below = 1;
  f.driver.elements_queued();
  EXPECT_FALSE(f.driver.on_device());

  f.start_after(7.9);  // 9.9 s since the opening
  EXPECT_EQ(f.log.opens, 1);
  EXPECT_FALSE(f.driver.on_device());

  f.start_after(0.2);
  EXPECT_EQ(f.log.opens, 2);
  EXPECT_TRUE(f.driver.on_device());
  EXPECT_EQ(f.log.starts, 2);
}

// A device that finds at a start that it has failed (a sound server that went away while the
// clock was quiet): a fresh device takes the same start when the dead one was opened 10 s or
// more ago, else a start once that time has passed.
TEST(AudioFailover, DeviceFoundDeadAtAStartIsReplacedAtOnceWhenItsOpeningIsLongAgo) {
  FailoverFixture f;
  f.driver.player_started();
  ASSERT_EQ(f.log.opens, 1);
  EXPECT_EQ(f.log.starts, 1);

  f.log.dead_below = 1;  // gone at once: found at the next start, too soon to retry
  f.start_after(1);
  EXPECT_EQ(f.log.opens, 1);
  EXPECT_FALSE(f.driver.on_device());

  f.start_after(9);  // 10 s since the last opening, and the server is back
  EXPECT_EQ(f.log.opens, 2);
  EXPECT_EQ(f.log.starts, 2);
  EXPECT_TRUE(f.driver.on_device());

  f.clock.advance_s(30);
  f.log.dead_below = 2;  // gone again and back, found long after the opening: replaced at once
  f.start_after(0);
  EXPECT_EQ(f.log.opens, 3);
  EXPECT_EQ(f.log.starts, 3) << "the start that found the dead device was lost";
  EXPECT_TRUE(f.driver.on_device());
}

// The timer keeps every run on time, a device or none: a run whose device breaks, one that
// finds its device dead at the start, and one with no device at all each get their ticks as
// the time passes. The timer's ticks fall in real time, so this test waits for real, briefly.
TEST(AudioFailover, TheTimerKeepsTheRunOnTimeWhateverTheDeviceDoes) {
  const auto wait_ms = [](int ms) {
    const std::int64_t until = monotonic_now_ns() + ms * 1'000'000LL;
    sleep_until_monotonic(until);
  };
  const auto expected_ticks = [](std::int64_t since_ns) {
    return ns_to_pit(monotonic_now_ns() - since_ns) / player_tick_pit;
  };

  FailoverFixture f;
  const std::int64_t started = monotonic_now_ns();
  f.driver.player_started();
  ASSERT_TRUE(f.driver.on_device());
  wait_ms(30);
  f.log.dead_below = 1;
  f.driver.elements_queued();
  ASSERT_FALSE(f.driver.on_device());
  wait_ms(30);
  f.driver.catch_up();
  EXPECT_NEAR(f.player.ticks, expected_ticks(started), 3)
      << "the run lost its time with its device";

  // Found dead at the start, too soon for a fresh one: the timer alone plays it.
  FailoverFixture dead;
  dead.driver.player_started();
  dead.log.dead_below = 1;
  dead.driver.silence();
  const std::int64_t restarted = monotonic_now_ns();
  dead.driver.player_started();
  ASSERT_FALSE(dead.driver.on_device());
  wait_ms(30);
  dead.driver.catch_up();
  EXPECT_NEAR(dead.player.ticks, expected_ticks(restarted), 3) << "the timer did not keep the run";

  // No device at all: a short tone is played out on the timer.
  DeviceLog log;
  log.refuse = true;
  FailoverAudioDriver none(scripted_opener(log));
  CountingPlayer tone(3);
  none.attach(tone);
  none.player_started();
  wait_ms(20);
  none.catch_up();
  EXPECT_EQ(tone.ticks, 3) << "the timer plays while no device does";
  none.detach();
}

// Which devices one try asks for: ALSA by name when a name is set; else the sound server,
// and ALSA's default only when no server is there at all. A server that took the connection
// and never answered ends the try, since ALSA's default may be its plugin; the try counts as
// failed, under the same intervals.
TEST(AudioDeviceChoice, TheFallBackToAlsaNeverFollowsAServerThatDoesNotAnswer) {
  struct Case {
    const char* what;
    std::string device_name;
    const char* server_reason;  // null: the server answers
    std::vector<std::string> asked;
    bool on_device;
  };
  const std::string hang(device_not_answering);
  const Case cases[] = {
      {"named device", "hw:1", nullptr, {"alsa hw:1"}, true},
      {"server answers", "", nullptr, {"server"}, true},
      {"no server", "", "no sound server answers", {"server", "alsa default"}, true},
      {"server hangs", "", hang.c_str(), {"server"}, false},
  };
  for (const Case& c : cases) {
    DeviceLog log;
    std::vector<std::string> asked;
    const DeviceOpeners devices{
        [&](const std::string& name) -> Result<std::unique_ptr<AudioDevice>> {
          asked.push_back("alsa " + name);
          return std::unique_ptr<AudioDevice>(std::make_unique<ScriptedDevice>(log, 0));
        },
        [&]() -> Result<std::unique_ptr<AudioDevice>> {
          asked.push_back("server");
          if (c.server_reason != nullptr) return Failure{c.server_reason};
          return std::unique_ptr<AudioDevice>(std::make_unique<ScriptedDevice>(log, 0));
        }};
    std::unique_ptr<AudioDriver> driver =
        open_audio_driver(AudioSettings{SoundMode::on, c.device_name}, devices, [] {});
    CountingPlayer player(1'000'000);
    driver->attach(player);
    driver->player_started();
    driver->silence();
    driver->detach();
    EXPECT_EQ(asked, c.asked) << c.what;
    EXPECT_EQ(log.starts, c.on_device ? 1 : 0) << c.what;
  }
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
