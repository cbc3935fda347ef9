#include "platform/audio/alsa/alsa_device.h"

#include <alsa/asoundlib.h>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <csignal>
#include <cstdarg>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/audio/failover_driver.h"
#include "platform/audio/sound_placer.h"
#include "platform/os/monotonic_clock.h"
#include "platform/os/owned_fd.h"
#include "platform/time_units.h"

namespace rodev {
namespace {

// ALSA's messages would land on the clock's screen: they go nowhere.
void drop_alsa_message(const char*, int, const char*, int, const char*, ...) {}

// The stream after setup: what the device agreed to.
struct OpenStream {
  snd_pcm_t* pcm = nullptr;
  unsigned rate = 0;
  unsigned channels = 1;
  snd_pcm_uframes_t period_frames = 0;
  snd_pcm_uframes_t buffer_frames = 0;
};

// Configures `pcm` for 16-bit interleaved output near mono, 48 kHz, 100 ms buffer.
bool configure(OpenStream& stream) {
  snd_pcm_hw_params_t* hw = nullptr;
  snd_pcm_hw_params_alloca(&hw);
  snd_pcm_t* pcm = stream.pcm;
  unsigned rate = alsa_requested_rate;
  unsigned channels = 1;
  unsigned buffer_us = 100000;
  unsigned period_us = 20000;
  if (snd_pcm_hw_params_any(pcm, hw) < 0) return false;
  if (snd_pcm_hw_params_set_access(pcm, hw, SND_PCM_ACCESS_RW_INTERLEAVED) < 0) return false;
  if (snd_pcm_hw_params_set_format(pcm, hw, SND_PCM_FORMAT_S16_LE) < 0) return false;
  if (snd_pcm_hw_params_set_channels_near(pcm, hw, &channels) < 0) return false;
  if (snd_pcm_hw_params_set_rate_near(pcm, hw, &rate, nullptr) < 0) return false;
  snd_pcm_hw_params_set_buffer_time_near(pcm, hw, &buffer_us, nullptr);
  snd_pcm_hw_params_set_period_time_near(pcm, hw, &period_us, nullptr);
  if (snd_pcm_hw_params(pcm, hw) < 0) return false;
  snd_pcm_uframes_t period = 0;
  snd_pcm_uframes_t buffer = 0;
  snd_pcm_hw_params_get_period_size(hw, &period, nullptr);
  snd_pcm_hw_params_get_buffer_size(hw, &buffer);
  if (rate == 0 || channels == 0 || period == 0) return false;

  snd_pcm_sw_params_t* sw = nullptr;
  snd_pcm_sw_params_alloca(&sw);
  if (snd_pcm_sw_params_current(pcm, sw) == 0) {
    // A sound starts with its first frame: nothing waits for the buffer to fill.
    snd_pcm_sw_params_set_start_threshold(pcm, sw, 1);
    snd_pcm_sw_params_set_avail_min(pcm, sw, period);
    snd_pcm_sw_params(pcm, sw);
  }
  stream.rate = rate;
  stream.channels = channels;
  stream.period_frames = period;
  stream.buffer_frames = buffer;
  return true;
}

std::optional<OpenStream> open_stream(const std::string& device_name) {
  OpenStream stream;
  // Opened without blocking: a busy device would otherwise hold the audio thread (and every
  // tune waiting on it) until someone else lets go. Writing blocks again once it is ours.
  if (snd_pcm_open(&stream.pcm, device_name.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) <
      0) {
    return std::nullopt;
  }
  if (snd_pcm_nonblock(stream.pcm, 0) < 0) {
    snd_pcm_close(stream.pcm);
    return std::nullopt;
  }
  if (!configure(stream)) {
    snd_pcm_close(stream.pcm);
    return std::nullopt;
  }
  return stream;
}

// Writes every frame of `frames`, starting the stream again after it ran dry; false when
// the device has failed for good.
bool write_all(snd_pcm_t* pcm, const std::int16_t* frames, snd_pcm_uframes_t count,
               unsigned channels) {
  int failures = 0;
  while (count > 0) {
    const snd_pcm_sframes_t written = snd_pcm_writei(pcm, frames, count);
    if (written >= 0) {
      frames += static_cast<std::size_t>(written) * channels;
      count -= static_cast<snd_pcm_uframes_t>(written);
      failures = 0;
      continue;
    }
    if (written == -EAGAIN) continue;
    if (++failures > 3 || snd_pcm_recover(pcm, static_cast<int>(written), 1) < 0) return false;
  }
  return true;
}

// How long the stream may stay silent before the device is let go.
constexpr std::int64_t idle_before_close_ns = 4 * nanoseconds_per_second;

// A device that goes away under a write (a pipe, a socket of a sound server) raises SIGPIPE in
// the writing thread; blocked here, the write just fails and the device reports it.
void block_broken_pipe_signal() {
  sigset_t broken_pipe;
  sigemptyset(&broken_pipe);
  sigaddset(&broken_pipe, SIGPIPE);
  ::pthread_sigmask(SIG_BLOCK, &broken_pipe, nullptr);
}

// The ALSA device as a placing device: the program's thread places the sound of what is
// queued (SoundPlacer) into a buffer here, and the writer thread hands it to the stream a
// period at a time; the stream runs dry between sounds, so each one starts as it is written.
class AlsaAudioDevice final : public AudioDevice, private PlacedOutput {
 public:
  explicit AlsaAudioDevice(std::string device_name)
      : device_name_(std::move(device_name)), thread_([this] { run(); }) {}
  ~AlsaAudioDevice() override;
  AlsaAudioDevice(const AlsaAudioDevice&) = delete;
  AlsaAudioDevice& operator=(const AlsaAudioDevice&) = delete;

  void attach(TickedPlayer& player) override { player_ = &player; }
  void detach() override { player_ = nullptr; }
  void player_started() override {
    if (player_ != nullptr && ensure_open()) placer_->run_started(*player_, monotonic_now_ns());
  }
  void elements_queued() override {
    if (player_ != nullptr && ensure_open()) placer_->elements_queued(*player_, monotonic_now_ns());
  }
  void silence() override {
    if (player_ != nullptr && placer_) placer_->silence(*player_, monotonic_now_ns());
  }
  bool has_failed() const override { return failed_; }
  bool played() const override { return played_; }

 private:
  bool write(const std::int16_t* samples, std::size_t count) override;
  void flush() override;
  bool play_cached(const TickedPlayer::Element&, const std::vector<std::int16_t>&) override {
    return false;
  }

  // Opens the stream when none is open (on the program's thread, without blocking); false
  // when the device has failed.
  bool ensure_open();
  void run();
  // Returns when there is something to do, or a second has passed with a stream open.
  void sleep_until_work(std::unique_lock<std::mutex>& lock);
  // Wakes the writer thread.
  void notify();
  // Writes what is pending, a period at a time, until none is or a flush comes.
  void write_pending(std::unique_lock<std::mutex>& lock);
  // Lets the stream go, its sound played out.
  void close_stream(std::unique_lock<std::mutex>& lock);

  std::string device_name_;
  TickedPlayer* player_ = nullptr;
  std::optional<SoundPlacer> placer_;  // at the stream's rate, from its first opening
  unsigned placer_rate_ = 0;
  std::atomic<bool> failed_ = false;
  bool played_ = false;

  std::mutex mutex_;
  std::condition_variable changed_;
  std::optional<OpenStream> stream_;
  std::vector<std::int16_t> pending_;  // mono samples not yet written
  std::int64_t last_sound_ns_ = 0;     // when samples were last handed over
  bool flush_requested_ = false;
  bool closing_ = false;
  bool stopping_ = false;
  OwnedFd wake_fd_{::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)};
  std::thread thread_;
};

AlsaAudioDevice::~AlsaAudioDevice() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  notify();
  thread_.join();
}

bool AlsaAudioDevice::ensure_open() {
  if (failed_) return false;
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return !closing_; });
  if (stream_) return true;
  stream_ = open_stream(device_name_);
  if (!stream_) {
    failed_ = true;
    return false;
  }
  if (!placer_ || placer_rate_ != stream_->rate) {
    placer_rate_ = stream_->rate;
    lock.unlock();
    placer_.emplace(static_cast<PlacedOutput&>(*this), placer_rate_);
  }
  return true;
}

bool AlsaAudioDevice::write(const std::int16_t* samples, std::size_t count) {
  if (failed_) return false;
  {
    std::lock_guard lock(mutex_);
    pending_.insert(pending_.end(), samples, samples + count);
    last_sound_ns_ = monotonic_now_ns();
    played_ = true;
  }
  notify();
  return true;
}

void AlsaAudioDevice::flush() {
  {
    std::lock_guard lock(mutex_);
    pending_.clear();
    flush_requested_ = true;
  }
  notify();
}

void AlsaAudioDevice::write_pending(std::unique_lock<std::mutex>& lock) {
  std::vector<std::int16_t> frames;
  while (!pending_.empty() && !flush_requested_ && !stopping_) {
    const OpenStream stream = *stream_;
    const std::size_t count = std::min<std::size_t>(pending_.size(), stream.period_frames);
    frames.resize(count * stream.channels);
    // Several channels carry the same wave.
    for (std::size_t i = 0; i < count; ++i) {
      for (unsigned c = 0; c < stream.channels; ++c) frames[i * stream.channels + c] = pending_[i];
    }
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(count));
    lock.unlock();
    const bool written = write_all(stream.pcm, frames.data(), count, stream.channels);
    lock.lock();
    if (!written) {
      failed_ = true;
      pending_.clear();
      return;
    }
  }
}

// A period of silence goes last, so the stream never ends on a sounding sample.
void AlsaAudioDevice::close_stream(std::unique_lock<std::mutex>& lock) {
  closing_ = true;
  const OpenStream stream = *stream_;
  const bool drain = !failed_;
  lock.unlock();
  if (drain) {
    const std::vector<std::int16_t> silence(stream.period_frames * stream.channels, 0);
    write_all(stream.pcm, silence.data(), stream.period_frames, stream.channels);
    snd_pcm_drain(stream.pcm);
  }
  snd_pcm_close(stream.pcm);
  lock.lock();
  stream_.reset();
  closing_ = false;
  changed_.notify_all();
}

// Sleeps on the wake-up descriptor, with a relative timeout while a stream is open so that
// an idle stream is let go: an absolute deadline would not survive a shifted clock (as under
// faketime), which the monotonic clock may be too.
void AlsaAudioDevice::sleep_until_work(std::unique_lock<std::mutex>& lock) {
  while (!stopping_ && !flush_requested_ && !(stream_ && !pending_.empty())) {
    const bool idle_stream = stream_.has_value();
    lock.unlock();
    pollfd wake{wake_fd_.get(), POLLIN, 0};
    const int ready = ::poll(&wake, 1, idle_stream ? 1000 : -1);
    std::uint64_t count = 0;
    if (ready > 0) [[maybe_unused]]
      const ssize_t got = ::read(wake_fd_.get(), &count, sizeof count);
    lock.lock();
    if (ready == 0) return;  // a second without work: time to look at the idle stream
  }
}

void AlsaAudioDevice::notify() {
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t put = ::write(wake_fd_.get(), &one, sizeof one);
}

void AlsaAudioDevice::run() {
  block_broken_pipe_signal();
  std::unique_lock lock(mutex_);
  for (;;) {
    sleep_until_work(lock);
    if (flush_requested_) {
      flush_requested_ = false;
      if (stream_ && !failed_) {
        const OpenStream stream = *stream_;
        lock.unlock();
        snd_pcm_drop(stream.pcm);
        snd_pcm_prepare(stream.pcm);
        lock.lock();
      }
    }
    if (stream_ && !failed_) write_pending(lock);
    const bool idle =
        pending_.empty() && monotonic_now_ns() - last_sound_ns_ > idle_before_close_ns;
    if (stream_ && (stopping_ || failed_ || idle)) close_stream(lock);
    if (stopping_) return;
  }
}

}  // namespace

void quiet_alsa_errors() {
  static std::once_flag once;
  std::call_once(once, [] { snd_lib_error_set_handler(drop_alsa_message); });
}

Result<std::unique_ptr<AudioDevice>> open_alsa_device(const std::string& device_name) {
  quiet_alsa_errors();
  return std::unique_ptr<AudioDevice>(std::make_unique<AlsaAudioDevice>(device_name));
}

std::unique_ptr<AudioDriver> open_alsa_driver(const std::string& device_name) {
  return std::make_unique<FailoverAudioDriver>(
      [device_name] { return open_alsa_device(device_name); });
}

bool alsa_built_in() {
  return true;
}

}  // namespace rodev
