// Plays only the clock's tick, once a second, through one audio path, with no screen: the
// floor of what the tick costs on that path, for bench/sound_cost.sh.
//
// usage: rodev-tick-probe server|alsa DEVICE|timer SECONDS
//   server  the sound server device (as the clock with sound on, when a server answers)
//   alsa    the ALSA device DEVICE (as with RODEV_EZAVU_AUDIO_DEVICE=DEVICE)
//   timer   no device: the silent timer
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

#include "platform/audio/alsa/alsa_device.h"
#include "platform/audio/failover_driver.h"
#include "platform/audio/pulse/pulse_device.h"
#include "platform/audio/timer_driver.h"
#include "platform/os/monotonic_clock.h"
#include "sound/chimes.h"
#include "sound/tune_player.h"

namespace {

// The waits of the probe: a condition variable that only a wake or a deadline stirs.
class SleepingTerminal final : public rodev::Terminal {
 public:
  void attach_screen(const rodev::CellGrid&) override {}
  std::int64_t monotonic_ns() override { return rodev::monotonic_now_ns(); }
  std::int64_t tick_origin_ns() override { return 0; }
  void wait(const rodev::WaitRequest& request, rodev::KeyBuffer&) override {
    std::unique_lock lock(mutex_);
    while (!(request.condition && request.condition())) {
      if (request.deadline_ns) {
        const std::int64_t left = *request.deadline_ns - rodev::monotonic_now_ns();
        if (left <= 0) return;
        lock.unlock();
        rodev::sleep_until_monotonic(*request.deadline_ns);
        lock.lock();
        continue;
      }
      woken_.wait(lock, [this] { return woken_flag_; });
      woken_flag_ = false;
    }
  }
  void wake() override {
    std::lock_guard lock(mutex_);
    woken_flag_ = true;
    woken_.notify_all();
  }
  void beep() override {}
  void release() override {}
  void reclaim() override {}

 private:
  std::mutex mutex_;
  std::condition_variable woken_;
  bool woken_flag_ = false;
};

std::unique_ptr<rodev::AudioDriver> driver_for(const std::string& path, const char* device) {
  if (path == "timer") return std::make_unique<rodev::TimerAudioDriver>();
  if (path == "alsa") return rodev::open_alsa_driver(device);
  if (path == "server") {
    return std::make_unique<rodev::FailoverAudioDriver>(rodev::open_pulse_device);
  }
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string path = argc > 1 ? argv[1] : "";
  const int device_arguments = path == "alsa" ? 1 : 0;
  if (argc != 3 + device_arguments) {
    std::fputs("usage: rodev-tick-probe server|alsa DEVICE|timer SECONDS\n", stderr);
    return 2;
  }
  const int seconds = std::atoi(argv[2 + device_arguments]);
  std::unique_ptr<rodev::AudioDriver> driver = driver_for(path, device_arguments ? argv[2] : "");
  if (!driver) {
    std::fprintf(stderr, "rodev-tick-probe: no such path: %s\n", path.c_str());
    return 2;
  }
  SleepingTerminal terminal;
  rodev::KeyBuffer keys;
  rodev::TunePlayer player(terminal, *driver, keys);
  const std::int64_t start = rodev::monotonic_now_ns();
  for (int second = 1; second <= seconds; ++second) {
    rodev::sleep_until_monotonic(start + second * std::int64_t{1'000'000'000});
    player.sound_tone(rodev::tick_tone.frequency_hz, rodev::tick_tone.duration);
  }
  return 0;
}
