#include "platform/real/alsa_audio_driver.h"

#ifdef RODEV_HAVE_ALSA

#include <alsa/asoundlib.h>
#include <pthread.h>

#include <algorithm>
#include <condition_variable>
#include <csignal>
#include <cstdarg>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/real/monotonic_clock.h"
#include "platform/square_wave.h"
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
    snd_pcm_sw_params_set_start_threshold(pcm, sw, period);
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

// Where the stream's playback stands: written frames against the time since playback began,
// so that when the device dies the frames it can not yet have played are known.
struct PlaybackClock {
  unsigned rate;
  std::int64_t origin_ns = monotonic_now_ns();
  std::int64_t frames_written = 0;
  // What was unplayed when the current run of write errors began: a recovery restarts the
  // count, and a device that then fails for good still held this much.
  std::int64_t unplayed_at_first_error_ns = 0;

  // The device restarted (after an underrun): what it played before no longer counts.
  void restart() {
    origin_ns = monotonic_now_ns();
    frames_written = 0;
  }
  // Nanoseconds of written sound the device cannot have played yet (at most half a second).
  std::int64_t unplayed_ns() const {
    const std::int64_t written_ns = frames_written * nanoseconds_per_second / rate;
    const std::int64_t ahead = written_ns - (monotonic_now_ns() - origin_ns);
    return std::clamp<std::int64_t>(ahead, 0, nanoseconds_per_second / 2);
  }
};

// Writes every frame of `frames`, recovering from underruns and suspends; false when the
// device has failed for good.
bool write_all(snd_pcm_t* pcm, const std::int16_t* frames, snd_pcm_uframes_t count,
               unsigned channels, PlaybackClock& clock) {
  int failures = 0;
  while (count > 0) {
    const snd_pcm_sframes_t written = snd_pcm_writei(pcm, frames, count);
    if (written >= 0) {
      frames += static_cast<std::size_t>(written) * channels;
      count -= static_cast<snd_pcm_uframes_t>(written);
      clock.frames_written += written;
      failures = 0;
      clock.unplayed_at_first_error_ns = 0;
      continue;
    }
    if (written == -EAGAIN) continue;
    if (failures == 0) clock.unplayed_at_first_error_ns = clock.unplayed_ns();
    if (++failures > 3 || snd_pcm_recover(pcm, static_cast<int>(written), 1) < 0) return false;
    clock.restart();
  }
  return true;
}

// How long the player may be idle before the device is let go.
constexpr unsigned idle_seconds_before_close = 4;

class AlsaAudioDevice final : public AudioDevice {
 public:
  AlsaAudioDevice(std::string device_name, FailureHandler failed)
      : device_name_(std::move(device_name)),
        failed_handler_(std::move(failed)),
        thread_([this] { run(); }) {}

  ~AlsaAudioDevice() override {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }

  void attach(TickedPlayer& player) override {
    std::lock_guard lock(mutex_);
    player_ = &player;
  }

  void detach() override {
    std::lock_guard lock(mutex_);
    player_ = nullptr;
    start_pending_ = false;
  }

  void player_started() override {
    std::lock_guard lock(mutex_);
    if (failed_) return;
    if (!start_pending_) start_requested_ns_ = monotonic_now_ns();
    start_pending_ = true;
    changed_.notify_all();
  }

  void silence() override {
    std::lock_guard lock(mutex_);
    start_pending_ = false;
    if (wave_) {
      // Only a tone cut short is dropped; a tune that ended by itself plays out whole.
      flush_pending_ = wave_->ticking() || wave_->frequency_hz() != 0;
      wave_->silence();
    }
  }

 private:
  void run();
  // Plays on an open stream until the player has been idle long enough, or the end; false
  // when the device failed, with the sound it was still holding in `unplayed_ns`.
  bool play_stream(const OpenStream& stream, std::int64_t& unplayed_ns);
  // Renders the next period; false when the driver is stopping.
  bool render_period(std::vector<std::int16_t>& period, const OpenStream& stream,
                     std::size_t& idle_frames);
  // Silent frames to put before a pending start, so that it sounds a fixed time after it was
  // asked for however full the device's buffer happens to be.
  std::uint64_t frames_before_start(const OpenStream& stream);
  // Takes no more starts and tells the owner where the player must go on.
  void fail(std::int64_t resume_at_ns);
  void flush_after_silence(snd_pcm_t* pcm, PlaybackClock& clock);

  std::string device_name_;
  FailureHandler failed_handler_;
  std::mutex mutex_;
  std::condition_variable changed_;
  TickedPlayer* player_ = nullptr;
  bool start_pending_ = false;
  std::int64_t start_requested_ns_ = 0;  // when the pending start was asked for
  std::int64_t start_latency_ns_ = 0;    // from a start's call to its sound, the same each time
  bool stopping_ = false;
  bool failed_ = false;
  bool played_ = false;             // a stream has opened and taken sound
  bool flush_pending_ = false;      // a silence came: the sound still queued in the device goes too
  std::optional<SquareWave> wave_;  // while a stream is open
  std::thread thread_;
};

// A device that goes away under a write (a pipe, a socket of a sound server) raises SIGPIPE in
// the writing thread; blocked here, the write just fails and the driver falls over.
void block_broken_pipe_signal() {
  sigset_t broken_pipe;
  sigemptyset(&broken_pipe);
  sigaddset(&broken_pipe, SIGPIPE);
  ::pthread_sigmask(SIG_BLOCK, &broken_pipe, nullptr);
}

// A silenced tone must not play on from the device's buffer, nor from a period written after a
// stop (SIGTSTP can freeze the thread in the middle of a write): both are dropped.
void AlsaAudioDevice::flush_after_silence(snd_pcm_t* pcm, PlaybackClock& clock) {
  {
    std::lock_guard lock(mutex_);
    if (!flush_pending_) return;
    flush_pending_ = false;
  }
  snd_pcm_drop(pcm);
  snd_pcm_prepare(pcm);
  clock.restart();
}

void AlsaAudioDevice::run() {
  block_broken_pipe_signal();
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [this] { return stopping_ || start_pending_; });
      if (stopping_) return;
    }
    const std::optional<OpenStream> stream = open_stream(device_name_);
    if (!stream) {
      std::unique_lock lock(mutex_);
      const std::int64_t asked_at = start_requested_ns_;
      lock.unlock();
      return fail(asked_at);  // the timer takes the start as if it had been its own
    }
    std::int64_t unplayed_ns = 0;
    const bool healthy = play_stream(*stream, unplayed_ns);
    if (healthy) snd_pcm_drain(stream->pcm);
    snd_pcm_close(stream->pcm);
    if (!healthy) return fail(monotonic_now_ns() + unplayed_ns);
  }
}

bool AlsaAudioDevice::play_stream(const OpenStream& stream, std::int64_t& unplayed_ns) {
  {
    std::lock_guard lock(mutex_);
    wave_.emplace(stream.rate);
    flush_pending_ = false;
    played_ = true;
  }
  std::vector<std::int16_t> period(stream.period_frames * stream.channels);
  std::size_t idle_frames = 0;
  const std::size_t idle_limit = std::size_t{idle_seconds_before_close} * stream.rate;
  bool healthy = true;
  PlaybackClock clock{stream.rate};
  while (idle_frames < idle_limit) {
    if (!render_period(period, stream, idle_frames)) break;
    if (!write_all(stream.pcm, period.data(), stream.period_frames, stream.channels, clock)) {
      healthy = false;
      unplayed_ns = std::max(clock.unplayed_ns(), clock.unplayed_at_first_error_ns);
      break;
    }
    flush_after_silence(stream.pcm, clock);
  }
  std::lock_guard lock(mutex_);
  wave_.reset();
  return healthy;
}

bool AlsaAudioDevice::render_period(std::vector<std::int16_t>& period, const OpenStream& stream,
                                    std::size_t& idle_frames) {
  std::lock_guard lock(mutex_);
  if (stopping_) return false;
  if (start_pending_) {
    wave_->start(frames_before_start(stream));
    start_pending_ = false;
  }
  const std::size_t frames = stream.period_frames;
  if (player_ != nullptr) {
    wave_->render(period.data(), frames, *player_);
  } else {
    std::fill(period.begin(), period.end(), std::int16_t{0});
  }
  // Several channels carry the same wave: spread each frame's sample from the back.
  for (std::size_t i = frames; stream.channels > 1 && i-- > 0;) {
    for (unsigned c = 0; c < stream.channels; ++c) period[i * stream.channels + c] = period[i];
  }
  const bool idle = !wave_->ticking() && wave_->frequency_hz() == 0;
  idle_frames = idle ? idle_frames + frames : 0;
  return true;
}

// Without this a start would sound as soon as the samples ahead of it in the buffer have
// played: anything from one period to the whole buffer after it was asked for, and the
// once-a-second ticks would wander by that much. The latency is the buffer and two periods,
// grown (never shrunk) when the device reports more; the delay is what the device still holds.
std::uint64_t AlsaAudioDevice::frames_before_start(const OpenStream& stream) {
  snd_pcm_sframes_t held = 0;
  if (snd_pcm_delay(stream.pcm, &held) < 0 || held < 0) held = 0;
  const std::int64_t now = monotonic_now_ns();
  const auto frames_ns = [&stream](std::int64_t frames) {
    return frames * nanoseconds_per_second / stream.rate;
  };
  const std::int64_t heard_at = now + frames_ns(held);  // when the next frame written sounds
  const std::int64_t floor_ns =
      frames_ns(static_cast<std::int64_t>(stream.buffer_frames + 2 * stream.period_frames));
  constexpr std::int64_t most_ns = 500'000'000;
  // Only a playing stream tells the device's real latency; a stream just opened or just
  // recovered from an underrun holds little, and its late start must not raise the latency.
  std::int64_t learnt = start_latency_ns_;
  if (snd_pcm_state(stream.pcm) == SND_PCM_STATE_RUNNING) {
    learnt = std::max(learnt, heard_at - start_requested_ns_);
  }
  start_latency_ns_ = std::clamp(learnt, floor_ns, most_ns);
  const std::int64_t lead_ns = start_requested_ns_ + start_latency_ns_ - heard_at;
  if (lead_ns <= 0) return 0;
  return static_cast<std::uint64_t>(lead_ns * stream.rate / nanoseconds_per_second);
}

// The player's ticks ran as the samples were rendered, ahead of what was heard: the owner goes
// on from where the last written sample would have sounded, so the tune keeps its length.
void AlsaAudioDevice::fail(std::int64_t resume_at_ns) {
  bool played = false;
  {
    std::lock_guard lock(mutex_);
    failed_ = true;
    start_pending_ = false;
    played = played_;
  }
  if (failed_handler_) failed_handler_(resume_at_ns, played);
}

}  // namespace

void quiet_alsa_errors() {
  static std::once_flag once;
  std::call_once(once, [] { snd_lib_error_set_handler(drop_alsa_message); });
}

Result<std::unique_ptr<AudioDevice>> open_alsa_device(const std::string& device_name,
                                                      AudioDevice::FailureHandler failed) {
  quiet_alsa_errors();
  return std::unique_ptr<AudioDevice>(
      std::make_unique<AlsaAudioDevice>(device_name, std::move(failed)));
}

bool alsa_built_in() {
  return true;
}

}  // namespace rodev

#else

namespace rodev {

void quiet_alsa_errors() {}

Result<std::unique_ptr<AudioDevice>> open_alsa_device(const std::string&,
                                                      AudioDevice::FailureHandler) {
  return Failure{"built without ALSA"};
}

bool alsa_built_in() {
  return false;
}

}  // namespace rodev

#endif
