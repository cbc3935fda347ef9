#include "platform/audio/alsa/alsa_device.h"

#include <alsa/asoundlib.h>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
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

// How long a call into ALSA may take before the device counts as hung: an open through a
// plugin to a sound server is a few round trips, a write waits at most for one period to
// leave the 100 ms buffer.
constexpr std::int64_t alsa_answer_ns = 500'000'000;
// How long letting the device go waits for its writer to end the stream: a period of silence
// and the drain of a 100 ms buffer. The clock's ending waits this long at most, so a stream
// on a server that stopped answering (its flush or drain never returns) keeps Escape prompt.
constexpr std::int64_t alsa_close_ns = 250'000'000;
// How long silencing the device waits for its writer to have dropped the stream: the writer
// may be in a write of one period, which ends within a period (20 ms).
constexpr std::int64_t alsa_flush_ns = 100'000'000;

// Waits on `fd` for at most `timeout_ns` (a relative wait: see sleep_until_work), then
// empties it.
void wait_on(int fd, std::int64_t timeout_ns) {
  pollfd wake{fd, POLLIN, 0};
  const int timeout_ms = timeout_ns < 0 ? -1 : static_cast<int>((timeout_ns + 999'999) / 1'000'000);
  if (::poll(&wake, 1, timeout_ms) > 0) {
    std::uint64_t count = 0;
    [[maybe_unused]] const ssize_t got = ::read(fd, &count, sizeof count);
  }
}

void post(int fd) {
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t put = ::write(fd, &one, sizeof one);
}

// What the program's thread and the writer thread share. The writer holds it too, so that a
// writer left behind in a hung ALSA call finds it still there when the call returns.
struct Writer {
  explicit Writer(std::string name) : device_name(std::move(name)) {}

  const std::string device_name;
  std::mutex mutex;
  std::optional<OpenStream> stream;
  std::vector<std::int16_t> pending;  // mono samples not yet written
  std::int64_t last_sound_ns = 0;     // when samples were last handed over
  std::int64_t in_alsa_since_ns = 0;  // when the writer went into the ALSA call it is in; 0: none
  bool open_asked = false;
  bool open_failed = false;
  bool flush_requested = false;  // until the writer has dropped the stream
  bool failed = false;
  bool closing = false;  // the writer lets the stream go: an open waits for it
  bool stopping = false;
  bool finished = false;  // the thread has let the stream go and is about to return
  OwnedFd wake_fd{::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)};    // to the writer
  OwnedFd answer_fd{::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)};  // to the program's thread

  // With the lock held: whether the writer has been inside one ALSA call too long.
  bool hung(std::int64_t now_ns) const {
    return in_alsa_since_ns != 0 && now_ns - in_alsa_since_ns > alsa_answer_ns;
  }
};

// Runs `call` (a call into ALSA) with the lock released, marked as the call the writer is in.
template <typename Call>
auto in_alsa(Writer& writer, std::unique_lock<std::mutex>& lock, Call call) {
  writer.in_alsa_since_ns = monotonic_now_ns();
  lock.unlock();
  auto result = call();
  lock.lock();
  writer.in_alsa_since_ns = 0;
  return result;
}

// Writes what is pending, a period at a time, until none is or a flush comes.
void write_pending(Writer& writer, std::unique_lock<std::mutex>& lock) {
  std::vector<std::int16_t> frames;
  while (!writer.pending.empty() && !writer.flush_requested && !writer.stopping) {
    const OpenStream stream = *writer.stream;
    std::vector<std::int16_t>& pending = writer.pending;
    const std::size_t count = std::min<std::size_t>(pending.size(), stream.period_frames);
    frames.resize(count * stream.channels);
    // Several channels carry the same wave.
    for (std::size_t i = 0; i < count; ++i) {
      for (unsigned c = 0; c < stream.channels; ++c) frames[i * stream.channels + c] = pending[i];
    }
    pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(count));
    const bool written = in_alsa(
        writer, lock, [&] { return write_all(stream.pcm, frames.data(), count, stream.channels); });
    if (!written) {
      writer.failed = true;
      writer.pending.clear();
      return;
    }
  }
}

// Lets the stream go, its sound played out; a period of silence goes last, so the stream
// never ends on a sounding sample.
void close_stream(Writer& writer, std::unique_lock<std::mutex>& lock) {
  const OpenStream stream = *writer.stream;
  const bool drain = !writer.failed;
  writer.closing = true;
  in_alsa(writer, lock, [&] {
    if (drain) {
      const std::vector<std::int16_t> silence(stream.period_frames * stream.channels, 0);
      write_all(stream.pcm, silence.data(), stream.period_frames, stream.channels);
      snd_pcm_drain(stream.pcm);
    }
    return snd_pcm_close(stream.pcm);
  });
  writer.stream.reset();
  writer.closing = false;
}

// Sleeps on the wake-up descriptor, with a relative timeout while a stream is open so that
// an idle stream is let go: an absolute deadline would not survive a shifted clock (as under
// faketime), which the monotonic clock may be too.
void sleep_until_work(Writer& writer, std::unique_lock<std::mutex>& lock) {
  while (!writer.stopping && !writer.flush_requested && !writer.open_asked &&
         !(writer.stream && !writer.pending.empty())) {
    const bool idle_stream = writer.stream.has_value();
    lock.unlock();
    const std::int64_t slept_from = monotonic_now_ns();
    wait_on(writer.wake_fd.get(), idle_stream ? nanoseconds_per_second : -1);
    const bool timed_out = monotonic_now_ns() - slept_from >= nanoseconds_per_second;
    lock.lock();
    if (idle_stream && timed_out) return;  // time to look at the idle stream
  }
}

// Every call into ALSA happens here, never on the program's thread: ALSA's configuration
// hooks and its pulse plugin talk to a sound server, and wait as long as it does not answer.
void run_writer(const std::shared_ptr<Writer>& shared) {
  block_broken_pipe_signal();
  Writer& writer = *shared;
  std::unique_lock lock(writer.mutex);
  for (;;) {
    sleep_until_work(writer, lock);
    if (writer.open_asked && !writer.stream && !writer.stopping) {
      writer.stream = in_alsa(writer, lock, [&] { return open_stream(writer.device_name); });
      writer.open_asked = false;
      writer.open_failed = !writer.stream;
      // Its first sound is about to come: it is not idle yet.
      writer.last_sound_ns = monotonic_now_ns();
      post(writer.answer_fd.get());
    }
    if (writer.flush_requested) {
      if (writer.stream && !writer.failed) {
        const OpenStream stream = *writer.stream;
        in_alsa(writer, lock, [&] {
          snd_pcm_drop(stream.pcm);
          return snd_pcm_prepare(stream.pcm);
        });
      }
      writer.flush_requested = false;
      post(writer.answer_fd.get());
    }
    if (writer.stream && !writer.failed) write_pending(writer, lock);
    const bool idle =
        writer.pending.empty() && monotonic_now_ns() - writer.last_sound_ns > idle_before_close_ns;
    if (writer.stream && (writer.stopping || writer.failed || idle)) close_stream(writer, lock);
    if (writer.stopping) break;
  }
  writer.finished = true;
  post(writer.answer_fd.get());
}

// The ALSA device as a placing device: the program's thread places the sound of what is
// queued (SoundPlacer) into a buffer here, and the writer thread hands it to the stream a
// period at a time; the stream runs dry between sounds, so each one starts as it is written.
// The program's thread waits on the writer only for a bounded time: a writer that does not
// answer in time makes the device fail, and is left behind when the device goes.
class AlsaAudioDevice final : public AudioDevice, private PlacedOutput {
 public:
  explicit AlsaAudioDevice(std::shared_ptr<Writer> writer)
      : writer_(std::move(writer)), thread_([writer = writer_] { run_writer(writer); }) {}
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
  bool has_failed() const override;
  bool played() const override { return played_; }

 private:
  bool write(const std::int16_t* samples, std::size_t count) override;
  void flush() override;

  // Has the writer open the stream when none is open, waiting for it a bounded time; false
  // when the device has failed.
  bool ensure_open();
  // Waits, the lock held between looks, until `done` holds or the monotonic `deadline_ns`
  // passes; whether it holds.
  template <typename Done>
  bool wait_for_writer(std::unique_lock<std::mutex>& lock, std::int64_t deadline_ns, Done done);

  std::shared_ptr<Writer> writer_;
  TickedPlayer* player_ = nullptr;
  std::optional<SoundPlacer> placer_;  // at the stream's rate, from its first opening
  unsigned placer_rate_ = 0;
  bool failed_ = false;  // seen by the program's thread: takes no more sound
  bool played_ = false;
  std::thread thread_;
};

template <typename Done>
bool AlsaAudioDevice::wait_for_writer(std::unique_lock<std::mutex>& lock, std::int64_t deadline_ns,
                                      Done done) {
  for (;;) {
    if (done()) return true;
    const std::int64_t left = deadline_ns - monotonic_now_ns();
    if (left <= 0) return false;
    lock.unlock();
    wait_on(writer_->answer_fd.get(), left);
    lock.lock();
  }
}

// A writer that ends its stream in time is joined; one stuck in ALSA is left to return from
// it by itself, whenever that is, and then ends without touching this device.
AlsaAudioDevice::~AlsaAudioDevice() {
  std::unique_lock lock(writer_->mutex);
  writer_->stopping = true;
  post(writer_->wake_fd.get());
  const std::int64_t now = monotonic_now_ns();
  const std::int64_t deadline = writer_->hung(now) ? now : now + alsa_close_ns;
  const bool ended = wait_for_writer(lock, deadline, [this] { return writer_->finished; });
  lock.unlock();
  if (ended) {
    thread_.join();
  } else {
    thread_.detach();
  }
}

bool AlsaAudioDevice::has_failed() const {
  if (failed_) return true;
  std::lock_guard lock(writer_->mutex);
  return writer_->failed || writer_->hung(monotonic_now_ns());
}

bool AlsaAudioDevice::ensure_open() {
  if (failed_) return false;
  std::unique_lock lock(writer_->mutex);
  if (writer_->failed || writer_->hung(monotonic_now_ns())) {
    failed_ = true;
    return false;
  }
  if (writer_->stream && !writer_->closing) return true;
  writer_->open_asked = true;
  writer_->open_failed = false;
  post(writer_->wake_fd.get());
  const bool answered = wait_for_writer(lock, monotonic_now_ns() + alsa_answer_ns, [this] {
    return (writer_->stream && !writer_->closing) || writer_->open_failed;
  });
  if (!answered || !writer_->stream) {
    failed_ = true;
    return false;
  }
  if (!placer_ || placer_rate_ != writer_->stream->rate) {
    placer_rate_ = writer_->stream->rate;
    lock.unlock();
    placer_.emplace(static_cast<PlacedOutput&>(*this), placer_rate_);
  }
  return true;
}

bool AlsaAudioDevice::write(const std::int16_t* samples, std::size_t count) {
  if (failed_) return false;
  {
    std::lock_guard lock(writer_->mutex);
    writer_->pending.insert(writer_->pending.end(), samples, samples + count);
    writer_->last_sound_ns = monotonic_now_ns();
    played_ = true;
  }
  post(writer_->wake_fd.get());
  return true;
}

// Returns once the stream is dropped, within a bound. The writer may be in the middle of
// writing a period it took before the flush; a process stopped meanwhile (Ctrl+Z silences
// the sound, then stops) would write that period, and sound it, when it is continued.
void AlsaAudioDevice::flush() {
  std::unique_lock lock(writer_->mutex);
  writer_->pending.clear();
  writer_->flush_requested = true;
  post(writer_->wake_fd.get());
  if (writer_->hung(monotonic_now_ns())) return;
  wait_for_writer(lock, monotonic_now_ns() + alsa_flush_ns, [this] {
    return !writer_->flush_requested || writer_->finished || writer_->failed;
  });
}

}  // namespace

void quiet_alsa_errors() {
  static std::once_flag once;
  std::call_once(once, [] { snd_lib_error_set_handler(drop_alsa_message); });
}

AlsaDeviceOpener alsa_device_opener() {
  auto last = std::make_shared<std::weak_ptr<Writer>>();
  return [last](const std::string& device_name) -> Result<std::unique_ptr<AudioDevice>> {
    if (const std::shared_ptr<Writer> before = last->lock()) {
      std::lock_guard lock(before->mutex);
      if (!before->finished) return Failure{std::string(device_not_answering)};
    }
    quiet_alsa_errors();
    auto writer = std::make_shared<Writer>(device_name);
    *last = writer;
    return std::unique_ptr<AudioDevice>(std::make_unique<AlsaAudioDevice>(std::move(writer)));
  };
}

Result<std::unique_ptr<AudioDevice>> open_alsa_device(const std::string& device_name) {
  return alsa_device_opener()(device_name);
}

std::unique_ptr<AudioDriver> open_alsa_driver(const std::string& device_name) {
  return std::make_unique<FailoverAudioDriver>(
      [device_name, open = alsa_device_opener()] { return open(device_name); });
}

bool alsa_built_in() {
  return true;
}

}  // namespace rodev
