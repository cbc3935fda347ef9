// An ALSA device that never answers, as through its pulse plugin on a stopped sound server:
// ALSA's file plugin on a FIFO whose reader never comes (its set-up waits in the FIFO's open)
// or stops reading (a write waits for room). The caller must get its tunes back on time from
// the timer, the device count as failed and be let go without waiting for it, and no second
// writer be started while the first still waits. Whatever the code does, each case is ended
// by a watchdog that frees the FIFO, so a hang fails the test instead of stopping it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/alsa/alsa_device.h"
#include "platform/audio/failover_driver.h"
#include "sound/tune_player.h"
#include "temporary_fifo.h"
#include "thread_terminal.h"

namespace rodev::testing {
namespace {

// Runs `body` on a thread of its own; false when it has not returned after `limit_ms`. Either
// way `release` then frees whatever the body may wait on, and the thread is joined.
bool returns_within(int limit_ms, const std::function<void()>& body,
                    const std::function<void()>& release) {
  std::packaged_task<void()> task(body);
  std::future<void> done = task.get_future();
  std::thread runner(std::move(task));
  const bool returned =
      done.wait_for(std::chrono::milliseconds(limit_ms)) == std::future_status::ready;
  release();
  runner.join();
  return returned;
}

// The FIFO's reader: takes `take_bytes` (all, when negative) and then holds the FIFO open
// without reading until `drain` is called, after which it reads to the end.
class StallingReader {
 public:
  StallingReader(std::string path, long take_bytes)
      : path_(std::move(path)), take_(take_bytes), thread_([this] { read_all(); }) {}
  ~StallingReader() {
    drain();
    thread_.join();
  }
  void drain() {
    draining_ = true;
    // A reader still waiting in its open (no writer ever came) is freed by a writer's open.
    const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) ::close(fd);
  }
  long bytes() const { return bytes_; }

 private:
  void read_all() {
    const int fd = ::open(path_.c_str(), O_RDONLY);
    if (fd < 0) return;
    ::fcntl(fd, F_SETPIPE_SZ, 4096);
    char buffer[4096];
    for (;;) {
      if (take_ >= 0 && bytes_ >= take_ && !draining_) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        continue;
      }
      const ssize_t got = ::read(fd, buffer, sizeof buffer);
      if (got <= 0) break;
      bytes_ += got;
    }
    ::close(fd);
  }

  std::string path_;
  long take_;
  std::atomic<bool> draining_ = false;
  std::atomic<long> bytes_ = 0;
  std::thread thread_;
};

double seconds_since(std::int64_t start_ns) {
  return static_cast<double>(monotonic_now_ns() - start_ns) / 1e9;
}

// A fail-over that tries again at every start, through one opener, with the reasons of the
// refusals it met.
struct HangFixture {
  explicit HangFixture(const std::string& device)
      : driver(
            [this, device] {
              Result<std::unique_ptr<AudioDevice>> opened = open(device);
              if (!opened) refusals.push_back(opened.reason());
              return opened;
            },
            RetryIntervals{0, 0}) {}
  AlsaDeviceOpener open = alsa_device_opener();
  std::vector<std::string> refusals;
  FailoverAudioDriver driver;
  ThreadTerminal terminal;
  KeyBuffer keys;
};

// How long destroying the fixture, and with it the device, takes.
double seconds_to_let_go(std::unique_ptr<HangFixture>& fixture) {
  const std::int64_t start = monotonic_now_ns();
  fixture.reset();
  return seconds_since(start);
}

// Sixteenths: 64 ticks of tone and 9 of gap; the call holds for the first note and the
// second's tone.
constexpr const char* short_tune = "l16cdc";
constexpr double short_tune_hold_s = (64 + 9 + 64) * 2048.0 / 1193180.0;
// Half a second of waiting for the device, and a loaded machine's slack.
constexpr double hang_allowance_s = 0.5 + 0.3;

TEST(AlsaHang, DeviceWhoseSetUpNeverReturnsFailsAndIsLetGoWithoutWaiting) {
  TemporaryFifo fifo("never_read");
  ASSERT_TRUE(fifo.made);
  quiet_alsa_errors();
  if (!alsa_built_in()) GTEST_SKIP() << "built without ALSA";
  auto fixture = std::make_unique<HangFixture>(fifo.alsa_device());
  HangFixture& f = *fixture;
  double first_call = 0;
  double second_call = 0;
  double let_go = 0;
  bool on_device_after = true;
  std::vector<std::string> refusals;
  const bool returned = returns_within(
      8000,
      [&] {
        {
          TunePlayer player(f.terminal, f.driver, f.keys);
          std::int64_t start = monotonic_now_ns();
          player.play_music(short_tune);
          first_call = seconds_since(start);
          player.stop_sound();
          start = monotonic_now_ns();
          player.play_music(short_tune);  // a retry while the first writer still waits
          second_call = seconds_since(start);
          on_device_after = f.driver.on_device();
          player.stop_sound();
        }
        refusals = f.refusals;
        let_go = seconds_to_let_go(fixture);
      },
      [&] { StallingReader freeing(fifo.path, -1); });
  ASSERT_TRUE(returned) << "a call waited on the device's set-up";
  EXPECT_LE(first_call, short_tune_hold_s + hang_allowance_s);
  EXPECT_LE(second_call, short_tune_hold_s + 0.3) << "the retry waited on the device again";
  EXPECT_FALSE(on_device_after);
  ASSERT_FALSE(refusals.empty()) << "a second writer was started beside the stuck one";
  for (const std::string& reason : refusals) EXPECT_EQ(reason, device_not_answering);
  EXPECT_LE(let_go, 0.3) << "letting the device go waited for its writer";
}

TEST(AlsaHang, DeviceWhoseWriteNeverReturnsFailsAndIsLetGoWithoutWaiting) {
  TemporaryFifo fifo("stalled");
  ASSERT_TRUE(fifo.made);
  quiet_alsa_errors();
  if (!alsa_built_in()) GTEST_SKIP() << "built without ALSA";
  StallingReader reader(fifo.path, 9600);  // 0.1 s of sound, then no more room
  auto fixture = std::make_unique<HangFixture>(fifo.alsa_device());
  HangFixture& f = *fixture;
  double chime_call = 0;
  double next_call = 0;
  double let_go = 0;
  bool on_device_after = true;
  const bool returned = returns_within(
      8000,
      [&] {
        {
          TunePlayer player(f.terminal, f.driver, f.keys);
          std::int64_t start = monotonic_now_ns();
          player.play_music("l8cdefg");  // about 1.2 s, the writer stuck after 0.1 s
          chime_call = seconds_since(start);
          player.stop_sound();
          start = monotonic_now_ns();
          player.play_music(short_tune);
          next_call = seconds_since(start);
          on_device_after = f.driver.on_device();
          player.stop_sound();
        }
        let_go = seconds_to_let_go(fixture);
      },
      [&] { reader.drain(); });
  ASSERT_TRUE(returned) << "a call waited on the device's write";
  EXPECT_GE(reader.bytes(), 9600) << "the device never played";
  // Eighths: 128 ticks of tone, 18 of gap; the call holds for four notes and the fifth's tone.
  EXPECT_LE(chime_call, (4 * (128 + 18) + 128) * 2048.0 / 1193180.0 + 0.3);
  EXPECT_LE(next_call, short_tune_hold_s + 0.3);
  EXPECT_FALSE(on_device_after) << "a device stuck in a write was kept";
  EXPECT_LE(let_go, 0.3) << "letting the device go waited for its writer";
}

// The clock's ending comes just after the writer got stuck (a server stopped under the
// ticks): the device is not yet known to hang, and letting it go still waits no more than a
// quarter second for its writer.
TEST(AlsaHang, DeviceLetGoJustAfterItsWriterGotStuckWaitsAQuarterSecondAtMost) {
  TemporaryFifo fifo("just_stalled");
  ASSERT_TRUE(fifo.made);
  quiet_alsa_errors();
  if (!alsa_built_in()) GTEST_SKIP() << "built without ALSA";
  StallingReader reader(fifo.path, 4800);  // 0.05 s of sound, then no more room
  auto fixture = std::make_unique<HangFixture>(fifo.alsa_device());
  HangFixture& f = *fixture;
  double let_go = 0;
  bool on_device = false;
  const bool returned = returns_within(
      8000,
      [&] {
        {
          TunePlayer player(f.terminal, f.driver, f.keys);
          // A second's tone, queued without waiting: the writer hands it over faster than it
          // plays, and is stuck as soon as the reader stops and the FIFO's 4 KB are full.
          player.sound_tone(440, 18.2F);
          while (reader.bytes() < 4800) std::this_thread::sleep_for(std::chrono::milliseconds(2));
          std::this_thread::sleep_for(std::chrono::milliseconds(30));
          on_device = f.driver.on_device();
          player.stop_sound();
        }
        let_go = seconds_to_let_go(fixture);
      },
      [&] { reader.drain(); });
  ASSERT_TRUE(returned) << "a call waited on the device's write";
  ASSERT_TRUE(on_device) << "the device was found hung before it was let go: nothing tested";
  EXPECT_LE(let_go, 0.35) << "letting the device go waited for its stuck writer";
}

}  // namespace
}  // namespace rodev::testing
