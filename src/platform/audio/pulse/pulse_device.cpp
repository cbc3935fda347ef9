// The sound server device: sound placed ahead, no thread, no wake-up of its own.
//
// The player is ticked by the fail-over's timer, as if no device played; this device only
// puts the sound of what is queued into the server at the moment it is queued (SoundPlacer),
// so the server starts it within a couple of milliseconds of the call. A lone short tone (the
// once-a-second tick, the minute beep) is uploaded once into the server's sample cache and then
// played by name, one small command per tick; a tune is rendered whole, and each tune queued behind
// it is rendered to follow it without a break, into one playback stream. `silence` flushes the
// stream, so nothing placed ahead sounds after a stop.
//
// Everything runs on the program's thread, in its calls: the commands are sent at once, and
// whatever the server answers waits in the socket until the next sound, so between sounds the
// connection costs no wake-up. A server that went away is found at the next sound, and the
// device then says it has failed; meanwhile the timer has kept the ticks on time.
#include "platform/audio/pulse/pulse_device.h"

#include <cstdio>
#include <string>
#include <vector>

#include "platform/audio/pulse/pulse_library.h"
#include "platform/audio/sound_placer.h"
#include "platform/os/monotonic_clock.h"
#include "platform/time_units.h"

namespace rodev {
namespace {

constexpr unsigned sample_rate = 48000;
constexpr std::size_t frame_bytes = sizeof(std::int16_t);
// How long the server may take to answer when the clock connects or sets up a stream.
constexpr std::int64_t answer_timeout_ns = 500'000'000;
constexpr std::size_t most_cached_tones = 8;

const pa_sample_spec mono_spec{PA_SAMPLE_S16LE, sample_rate, 1};

// The server's playback stream and sample cache, on the program's thread.
class PulseOutput final : public PlacedOutput {
 public:
  PulseOutput(const PulseLibrary& library, pa_mainloop* loop, pa_context* context)
      : lib(library), loop_(loop), context_(context) {}
  ~PulseOutput() override;
  PulseOutput(const PulseOutput&) = delete;
  PulseOutput& operator=(const PulseOutput&) = delete;

  bool write(const std::int16_t* samples, std::size_t count) override;
  void flush() override;
  bool play_cached(const TickedPlayer::Element& key,
                   const std::vector<std::int16_t>& samples) override;

  // Sends what is queued and takes in what the server said; false once the server is gone.
  bool healthy();
  bool failed() const { return failed_; }

 private:
  // A tone in the server's sample cache.
  struct CachedTone {
    TickedPlayer::Element key;
    std::string name;
  };

  void pump();
  // Runs the loop until `done` holds or the server has taken too long; false then.
  template <typename Done>
  bool pump_until(Done done);
  const CachedTone* cached(const TickedPlayer::Element& key,
                           const std::vector<std::int16_t>& samples);
  bool open_stream();

  const PulseLibrary& lib;
  pa_mainloop* loop_;
  pa_context* context_;
  pa_stream* stream_ = nullptr;
  std::vector<CachedTone> cache_;
  bool failed_ = false;
};

PulseOutput::~PulseOutput() {
  if (stream_ != nullptr) {
    lib.stream_disconnect(stream_);
    lib.stream_unref(stream_);
  }
  lib.context_disconnect(context_);
  lib.context_unref(context_);
  lib.mainloop_free(loop_);
}

void PulseOutput::pump() {
  for (int round = 0; round < 4 && lib.mainloop_iterate(loop_, 0, nullptr) > 0; ++round) {
  }
}

template <typename Done>
bool PulseOutput::pump_until(Done done) {
  const std::int64_t give_up = monotonic_now_ns() + answer_timeout_ns;
  while (!done()) {
    const std::int64_t left = give_up - monotonic_now_ns();
    // A server that does not answer in time is as good as gone: the device fails, rather
    // than wait this long again at every sound.
    if (left <= 0 || lib.context_get_state(context_) != PA_CONTEXT_READY ||
        lib.mainloop_prepare(loop_, static_cast<int>(left / 1000)) < 0 ||
        lib.mainloop_poll(loop_) < 0 || lib.mainloop_dispatch(loop_) < 0) {
      failed_ = true;
      return false;
    }
  }
  return true;
}

bool PulseOutput::healthy() {
  if (failed_) return false;
  pump();
  failed_ = lib.context_get_state(context_) != PA_CONTEXT_READY ||
            (stream_ != nullptr && lib.stream_get_state(stream_) != PA_STREAM_READY);
  return !failed_;
}

bool PulseOutput::write(const std::int16_t* samples, std::size_t count) {
  if (failed_ || (stream_ == nullptr && !open_stream())) return false;
  if (lib.stream_write(stream_, samples, count * frame_bytes, nullptr, 0, PA_SEEK_RELATIVE) != 0) {
    failed_ = true;
    return false;
  }
  pump();
  return true;
}

void PulseOutput::flush() {
  if (failed_ || stream_ == nullptr) return;
  if (pa_operation* flushing = lib.stream_flush(stream_, nullptr, nullptr)) {
    lib.operation_unref(flushing);
  }
  pump();
}

bool PulseOutput::play_cached(const TickedPlayer::Element& key,
                              const std::vector<std::int16_t>& samples) {
  if (failed_) return false;
  const CachedTone* tone = cached(key, samples);
  if (tone == nullptr) return false;
  pa_operation* playing = lib.context_play_sample(context_, tone->name.c_str(), nullptr,
                                                  PA_VOLUME_NORM, nullptr, nullptr);
  if (playing == nullptr) return false;
  lib.operation_unref(playing);
  pump();
  return true;
}

// Uploaded at its first use, a few round trips to the server, and kept for the run.
const PulseOutput::CachedTone* PulseOutput::cached(const TickedPlayer::Element& key,
                                                   const std::vector<std::int16_t>& samples) {
  for (const CachedTone& tone : cache_) {
    if (tone.key.frequency_hz == key.frequency_hz && tone.key.ticks == key.ticks) return &tone;
  }
  if (cache_.size() == most_cached_tones) return nullptr;
  char name[48];
  std::snprintf(name, sizeof name, "rodev-ezavu-%u-%u", key.frequency_hz, key.ticks);
  const std::size_t bytes = samples.size() * frame_bytes;
  pa_stream* upload = lib.stream_new(context_, name, &mono_spec, nullptr);
  if (upload == nullptr) return nullptr;
  bool uploaded = false;
  if (lib.stream_connect_upload(upload, bytes) == 0 &&
      pump_until([this, upload] { return lib.stream_get_state(upload) != PA_STREAM_CREATING; }) &&
      lib.stream_get_state(upload) == PA_STREAM_READY &&
      lib.stream_write(upload, samples.data(), bytes, nullptr, 0, PA_SEEK_RELATIVE) == 0 &&
      lib.stream_finish_upload(upload) == 0) {
    uploaded =
        pump_until([this, upload] { return lib.stream_get_state(upload) == PA_STREAM_TERMINATED; });
  }
  lib.stream_unref(upload);
  if (!uploaded) return nullptr;
  cache_.push_back({key, name});
  return &cache_.back();
}

// The stream keeps no sound of its own: it starts at the first frame written and stops when
// it runs dry, and nobody asks the server for timing updates.
bool PulseOutput::open_stream() {
  stream_ = lib.stream_new(context_, "rodev-ezavu", &mono_spec, nullptr);
  if (stream_ == nullptr) {
    failed_ = true;
    return false;
  }
  pa_buffer_attr attributes{};
  attributes.maxlength = static_cast<std::uint32_t>(-1);
  attributes.tlength = static_cast<std::uint32_t>(sample_rate / 5 * frame_bytes);
  attributes.prebuf = frame_bytes;
  attributes.minreq = static_cast<std::uint32_t>(-1);
  attributes.fragsize = static_cast<std::uint32_t>(-1);
  const bool ready =
      lib.stream_connect_playback(stream_, nullptr, &attributes, PA_STREAM_NOFLAGS, nullptr,
                                  nullptr) == 0 &&
      pump_until([this] { return lib.stream_get_state(stream_) != PA_STREAM_CREATING; }) &&
      lib.stream_get_state(stream_) == PA_STREAM_READY;
  if (!ready) failed_ = true;
  return ready;
}

class PulseAudioDevice final : public AudioDevice {
 public:
  PulseAudioDevice(const PulseLibrary& library, pa_mainloop* loop, pa_context* context)
      : output_(library, loop, context), placer_(output_, sample_rate) {}

  void attach(TickedPlayer& player) override { player_ = &player; }
  void detach() override { player_ = nullptr; }
  void player_started() override {
    if (player_ != nullptr && output_.healthy()) placer_.run_started(*player_, monotonic_now_ns());
  }
  void elements_queued() override {
    if (player_ != nullptr && output_.healthy())
      placer_.elements_queued(*player_, monotonic_now_ns());
  }
  void silence() override {
    if (player_ != nullptr) placer_.silence(*player_, monotonic_now_ns());
  }
  bool has_failed() const override { return output_.failed(); }
  bool played() const override { return placer_.placed_any(); }

 private:
  PulseOutput output_;
  SoundPlacer placer_;
  TickedPlayer* player_ = nullptr;
};

}  // namespace

Result<std::unique_ptr<AudioDevice>> open_pulse_device() {
  const PulseLibrary* library = pulse_library();
  if (library == nullptr) return Failure{"libpulse is not installed"};
  const PulseLibrary& lib = *library;
  pa_mainloop* loop = lib.mainloop_new();
  if (loop == nullptr) return Failure{"cannot make the sound server's main loop"};
  pa_proplist* properties = lib.proplist_new();
  lib.proplist_sets(properties, PA_PROP_APPLICATION_NAME, "rodev-ezavu");
  lib.proplist_sets(properties, PA_PROP_MEDIA_ROLE, "event");
  pa_context* context =
      lib.context_new_with_proplist(lib.mainloop_get_api(loop), "rodev-ezavu", properties);
  lib.proplist_free(properties);
  if (context == nullptr) {
    lib.mainloop_free(loop);
    return Failure{"cannot make a sound server context"};
  }
  // Never start a server: only one that already answers is used.
  bool connected = lib.context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) == 0;
  const std::int64_t give_up = monotonic_now_ns() + answer_timeout_ns;
  bool answered = true;
  while (connected) {
    const pa_context_state_t state = lib.context_get_state(context);
    if (state == PA_CONTEXT_READY) break;
    const std::int64_t left = give_up - monotonic_now_ns();
    answered = left > 0 || !PA_CONTEXT_IS_GOOD(state);
    if (!PA_CONTEXT_IS_GOOD(state) || left <= 0 ||
        lib.mainloop_prepare(loop, static_cast<int>(left / 1000)) < 0 ||
        lib.mainloop_poll(loop) < 0 || lib.mainloop_dispatch(loop) < 0) {
      connected = false;
    }
  }
  if (!connected) {
    lib.context_disconnect(context);
    lib.context_unref(context);
    lib.mainloop_free(loop);
    if (!answered) return Failure{std::string(device_not_answering)};
    return Failure{"no sound server answers"};
  }
  return std::unique_ptr<AudioDevice>(std::make_unique<PulseAudioDevice>(lib, loop, context));
}

}  // namespace rodev
