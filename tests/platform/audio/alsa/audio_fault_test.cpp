// The audio device failing for good in the middle of a tune: ALSA's file plugin writes the
// stream into a FIFO whose reader takes a few hundred milliseconds of samples and then goes
// away, so every later write fails. The tune must go on silently under the timer, the caller
// held for exactly as long as with a healthy device, and nothing printed. These tests run in
// real time; their tolerances are wide enough for a loaded machine.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>

#include "platform/audio/alsa/alsa_device.h"
#include "platform/audio/timer_driver.h"
#include "platform/time_units.h"
#include "sound/chimes.h"
#include "sound/tune_player.h"
#include "temporary_fifo.h"
#include "thread_terminal.h"

namespace rodev::testing {
namespace {

// Sleeps until the monotonic instant `deadline_ns`.
void sleep_until_ns(std::int64_t deadline_ns) {
  const std::int64_t wait = deadline_ns - monotonic_now_ns();
  if (wait > 0) std::this_thread::sleep_for(std::chrono::nanoseconds(wait));
}

// Seconds of player ticks.
double ticks_to_seconds(std::int64_t ticks) {
  return static_cast<double>(ticks * player_tick_pit) / pit_hz;
}

// The other end of the device: reads the stream from a FIFO at the pace a sound card would
// play it (ALSA's file plugin writes as fast as it may, so the reader sets the pace), for
// `listen_ms` after its first bytes, then closes it, which breaks the stream for good.
class VanishingListener {
 public:
  VanishingListener(std::string path, int listen_ms)
      : path_(std::move(path)), listen_ms_(listen_ms), thread_([this] { listen(); }) {}
  ~VanishingListener() {
    // A driver that never opened the FIFO would leave the reader blocked in open: unblock it.
    if (!opened_) {
      const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) ::close(fd);
    }
    thread_.join();
  }

  std::int64_t bytes() const { return bytes_; }
  std::int64_t sounding_samples() const { return sounding_; }
  bool closed() const { return closed_; }

 private:
  void listen() {
    const int fd = ::open(path_.c_str(), O_RDONLY);
    opened_ = true;
    if (fd < 0) return;
    // The smallest pipe, so that the writer runs at most a few milliseconds ahead of the reader.
    ::fcntl(fd, F_SETPIPE_SZ, 4096);
    std::int16_t buffer[480];
    std::int64_t first_ns = -1;
    for (;;) {
      const ssize_t got = ::read(fd, buffer, sizeof buffer);
      if (got <= 0) break;
      if (first_ns < 0) first_ns = monotonic_now_ns();
      bytes_ += got;
      for (ssize_t i = 0; i < got / 2; ++i) sounding_ += buffer[i] != 0 ? 1 : 0;
      const std::int64_t samples = bytes_ / 2;
      sleep_until_ns(first_ns + samples * 1000000000 / alsa_requested_rate);
      if (monotonic_now_ns() - first_ns >= std::int64_t{listen_ms_} * 1000000) break;
    }
    ::close(fd);
    closed_ = true;
  }

  std::string path_;
  int listen_ms_;
  std::atomic<bool> opened_ = false;
  std::atomic<bool> closed_ = false;
  std::atomic<std::int64_t> bytes_ = 0;
  std::atomic<std::int64_t> sounding_ = 0;
  std::thread thread_;
};

// Waits (polling, as a test may) until the player has stopped by itself, for at most `limit_ms`.
bool wait_until_idle(const TunePlayer& player, int limit_ms) {
  for (int i = 0; i < limit_ms && player.counters().running; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return !player.counters().running;
}

// What the quarter chime holds its caller for: four notes of 348 ticks with three gaps of 49
// between them; the last gap and the closing rest play after the call has returned.
constexpr std::int64_t quarter_chime_hold_ticks = 4 * 348 + 3 * 49;
constexpr std::int64_t quarter_chime_ticks = 4 * (348 + 49) + 399;
// Real time allowed around each expected instant. A loaded machine makes things late; early by
// the sound the dead device still held (its buffer and the pipe, about 0.14 s) means that sound
// was counted as played. The listener's pacing starts at its first read, which can trail the
// driver's own start by a scheduling delay (up to about 0.1 s seen here), hence the margin.
constexpr double early_seconds = 0.12;
constexpr double late_seconds = 0.15;

// Checks that `measured` seconds is `expected` within the allowance.
void expect_on_time(double measured, double expected, const char* what) {
  EXPECT_GE(measured, expected - early_seconds) << what << ": early";
  EXPECT_LE(measured, expected + late_seconds) << what << ": late";
}

// Plays the quarter chime and then a short tune on `driver`, whose device `listener` lets fail
// half a second in, and checks that both keep their timing.
void play_through_failure(AudioDriver& driver, ThreadTerminal& terminal,
                          const VanishingListener& listener) {
  KeyBuffer keys;
  TunePlayer player(terminal, driver, keys);
  const std::int64_t start = monotonic_now_ns();
  player.play_music(quarter_chime);
  const double returned = static_cast<double>(monotonic_now_ns() - start) / 1e9;
  EXPECT_TRUE(listener.closed()) << "the device never failed: the listener is still reading";
  // The device really played the first note before it failed: about half a second of it.
  EXPECT_GT(listener.sounding_samples(), alsa_requested_rate / 4);
  EXPECT_LT(listener.bytes(), std::int64_t{alsa_requested_rate} * 2);
  expect_on_time(returned, ticks_to_seconds(quarter_chime_hold_ticks), "the chime's call");

  ASSERT_TRUE(wait_until_idle(player, 3000));
  const double ended = static_cast<double>(monotonic_now_ns() - start) / 1e9;
  expect_on_time(ended, ticks_to_seconds(quarter_chime_ticks), "the chime's end");

  // Failed for good: the next tune goes straight to the timer and keeps its length too.
  // Sixteenths: 64 ticks of tone and 9 of gap; held for the first note and the second's tone.
  const std::int64_t again = monotonic_now_ns();
  player.play_music("l16cdc");
  const double held = static_cast<double>(monotonic_now_ns() - again) / 1e9;
  expect_on_time(held, ticks_to_seconds(64 + 9 + 64), "the next tune's call");
  EXPECT_TRUE(wait_until_idle(player, 2000));
}

// The device dies 0.5 s into the quarter chime: the call still returns at the chime's tail, the
// chime then ends on time, a later tune plays on the timer as usual, and stderr stays empty.
// SIGPIPE keeps its default action, as in the clock: the driver itself must not die of it.
TEST(AudioFault, DeviceFailingDuringTheChimeKeepsTheTuneOnTime) {
  if (!alsa_built_in()) GTEST_SKIP() << "built without ALSA";
  TemporaryFifo fifo("vanishing");
  ASSERT_TRUE(fifo.made);
  ::testing::internal::CaptureStderr();
  ThreadTerminal terminal;
  VanishingListener listener(fifo.path, 500);
  std::unique_ptr<AudioDriver> driver = open_alsa_driver(fifo.alsa_device());
  ASSERT_NE(driver, nullptr);
  play_through_failure(*driver, terminal, listener);
  driver.reset();  // closing the failed driver must not print either
  EXPECT_EQ(terminal.missed_wakes, 0);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

}  // namespace
}  // namespace rodev::testing
