// The sound server device: sound placed ahead, no thread, no wake-up of its own.
//
// The player is ticked by the fail-over's timer, as if no device played; this device only
// puts the sound of what is queued into the server at the moment it is queued, so the server
// starts it within a couple of milliseconds of the call. A lone short tone (the once-a-second
// tick, the minute beep) is uploaded once into the server's sample cache and then played by
// name, one small command per tick; a tune is rendered whole, and each tune queued behind it
// is rendered to follow it without a break, into one playback stream. `silence` flushes the
// stream, so nothing placed ahead sounds after a stop.
//
// Everything runs on the program's thread, in its calls: the commands are sent at once, and
// whatever the server answers waits in the socket until the next sound, so between sounds the
// connection costs no wake-up. A server that went away is found at the next sound and makes
// this device report its failure; meanwhile the timer has kept the ticks on time.
#include "platform/real/pulse_audio_device.h"

#ifdef RODEV_HAVE_PULSE

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/real/monotonic_clock.h"
#include "platform/real/pulse_library.h"
#include "platform/square_wave.h"
#include "platform/time_units.h"

namespace rodev {
namespace {

constexpr unsigned sample_rate = 48000;
constexpr std::size_t frame_bytes = sizeof(std::int16_t);
// How long the server may take to answer when the clock connects or sets up a stream.
constexpr std::int64_t answer_timeout_ns = 500'000'000;
// A tone this short, alone in the queue, is played from the sample cache.
constexpr unsigned longest_cached_ticks = 64;
constexpr std::size_t most_cached_tones = 8;

// The first sample at or after tick `tick` of a run, counted from the run's start.
std::int64_t tick_sample(std::int64_t tick) {
  const wide_int scaled = static_cast<wide_int>(tick) * player_tick_pit * sample_rate;
  return static_cast<std::int64_t>((scaled + pit_hz - 1) / pit_hz);
}

std::int64_t samples_ns(std::int64_t samples) {
  return samples * nanoseconds_per_second / sample_rate;
}

const pa_sample_spec mono_spec{PA_SAMPLE_S16LE, sample_rate, 1};

class PulseAudioDevice final : public AudioDevice {
 public:
  PulseAudioDevice(const PulseLibrary& library, pa_mainloop* loop, pa_context* context)
      : lib(library), loop_(loop), context_(context) {}
  ~PulseAudioDevice() override;
  PulseAudioDevice(const PulseAudioDevice&) = delete;
  PulseAudioDevice& operator=(const PulseAudioDevice&) = delete;

  void attach(TickedPlayer& player) override { player_ = &player; }
  void detach() override { player_ = nullptr; }
  void player_started() override;
  void elements_queued() override;
  void silence() override;
  bool ticks_player() const override { return false; }
  bool has_failed() const override { return failed_; }
  bool played() const override { return played_; }

 private:
  // A tone in the server's sample cache.
  struct CachedTone {
    TickedPlayer::Element element;
    std::string name;
  };

  // Runs the loop without blocking: sends what is queued, takes in what the server said.
  void pump();
  // Runs the loop until `done` holds or the server has taken too long; false then.
  template <typename Done>
  bool pump_until(Done done);
  bool healthy();
  // Places the elements from `planned_serial_` on, starting at tick `planned_end_tick_`.
  void place_waiting();
  bool place_cached(const TickedPlayer::Element& element);
  const CachedTone* cached(const TickedPlayer::Element& element);
  bool open_stream();
  void write_to_stream(std::int64_t first_tick, const std::vector<TickedPlayer::Element>& elements);

  const PulseLibrary& lib;
  pa_mainloop* loop_;
  pa_context* context_;
  pa_stream* stream_ = nullptr;
  TickedPlayer* player_ = nullptr;
  bool failed_ = false;
  bool played_ = false;
  SquareWave wave_{sample_rate};
  std::vector<std::int16_t> samples_;
  std::vector<CachedTone> cache_;
  std::int64_t run_origin_ns_ = 0;      // the start of the player's run
  std::uint64_t planned_serial_ = 0;    // the next element to place
  std::int64_t planned_end_tick_ = 1;   // the tick of the run at which it starts
  std::int64_t stream_ends_ns_ = 0;     // when what the stream holds will have sounded
};

PulseAudioDevice::~PulseAudioDevice() {
  if (stream_ != nullptr) {
    lib.stream_disconnect(stream_);
    lib.stream_unref(stream_);
  }
  lib.context_disconnect(context_);
  lib.context_unref(context_);
  lib.mainloop_free(loop_);
}

void PulseAudioDevice::pump() {
  for (int round = 0; round < 4 && lib.mainloop_iterate(loop_, 0, nullptr) > 0; ++round) {
  }
}

template <typename Done>
bool PulseAudioDevice::pump_until(Done done) {
  const std::int64_t give_up = monotonic_now_ns() + answer_timeout_ns;
  while (!done()) {
    const std::int64_t left = give_up - monotonic_now_ns();
    if (left <= 0 || lib.context_get_state(context_) != PA_CONTEXT_READY) return false;
    if (lib.mainloop_prepare(loop_, static_cast<int>(left / 1000)) < 0) return false;
    if (lib.mainloop_poll(loop_) < 0 || lib.mainloop_dispatch(loop_) < 0) return false;
  }
  return true;
}

bool PulseAudioDevice::healthy() {
  if (failed_) return false;
  pump();
  failed_ = lib.context_get_state(context_) != PA_CONTEXT_READY ||
            (stream_ != nullptr && lib.stream_get_state(stream_) != PA_STREAM_READY);
  return !failed_;
}

void PulseAudioDevice::player_started() {
  if (player_ == nullptr || !healthy()) return;
  run_origin_ns_ = monotonic_now_ns();
  planned_serial_ = player_->next_serial();
  planned_end_tick_ = 1;
  TickedPlayer::Element only;
  const bool alone = player_->end_serial() - planned_serial_ == 1 &&
                     player_->waiting_element(planned_serial_, only);
  if (alone && only.frequency_hz != 0 && only.ticks <= longest_cached_ticks &&
      place_cached(only)) {
    ++planned_serial_;
    planned_end_tick_ += only.ticks;
    return;
  }
  place_waiting();
}

void PulseAudioDevice::elements_queued() {
  if (player_ == nullptr || !healthy()) return;
  place_waiting();
}

void PulseAudioDevice::silence() {
  planned_serial_ = player_ != nullptr ? player_->end_serial() : planned_serial_;
  if (stream_ == nullptr || failed_ || stream_ends_ns_ <= monotonic_now_ns()) return;
  stream_ends_ns_ = 0;
  if (pa_operation* flushing = lib.stream_flush(stream_, nullptr, nullptr)) {
    lib.operation_unref(flushing);
  }
  pump();
}

void PulseAudioDevice::place_waiting() {
  std::vector<TickedPlayer::Element> elements;
  const std::int64_t first_tick = planned_end_tick_;
  for (TickedPlayer::Element element; player_->waiting_element(planned_serial_, element);) {
    elements.push_back(element);
    ++planned_serial_;
    planned_end_tick_ += element.ticks;
  }
  // Elements that started before they could be placed (none, as the program's thread both
  // queues and places) are skipped with the ticks they took.
  planned_serial_ = std::max(planned_serial_, player_->next_serial());
  if (elements.empty()) return;
  if (stream_ == nullptr && !open_stream()) return;
  write_to_stream(first_tick, elements);
}

const PulseAudioDevice::CachedTone* PulseAudioDevice::cached(const TickedPlayer::Element& element) {
  for (const CachedTone& tone : cache_) {
    if (tone.element.frequency_hz == element.frequency_hz && tone.element.ticks == element.ticks) {
      return &tone;
    }
  }
  if (cache_.size() == most_cached_tones) return nullptr;
  // The tone as the player would sound it from tick 1 of a run.
  const auto count = static_cast<std::size_t>(tick_sample(1 + element.ticks) - tick_sample(1));
  samples_.assign(count, 0);
  SquareWave wave(sample_rate);
  wave.render_tone(samples_.data(), count, element.frequency_hz);
  char name[48];
  std::snprintf(name, sizeof name, "rodev-ezavu-%u-%u", element.frequency_hz, element.ticks);
  const std::size_t bytes = count * frame_bytes;
  pa_stream* upload = lib.stream_new(context_, name, &mono_spec, nullptr);
  if (upload == nullptr) return nullptr;
  bool uploaded = false;
  if (lib.stream_connect_upload(upload, bytes) == 0 &&
      pump_until([this, upload] { return lib.stream_get_state(upload) != PA_STREAM_CREATING; }) &&
      lib.stream_get_state(upload) == PA_STREAM_READY &&
      lib.stream_write(upload, samples_.data(), bytes, nullptr, 0, PA_SEEK_RELATIVE) == 0 &&
      lib.stream_finish_upload(upload) == 0) {
    uploaded = pump_until([this, upload] { return lib.stream_get_state(upload) == PA_STREAM_TERMINATED; });
  }
  lib.stream_unref(upload);
  if (!uploaded) return nullptr;
  cache_.push_back({element, name});
  return &cache_.back();
}

bool PulseAudioDevice::place_cached(const TickedPlayer::Element& element) {
  const CachedTone* tone = cached(element);
  if (tone == nullptr) return false;
  pa_operation* playing =
      lib.context_play_sample(context_, tone->name.c_str(), nullptr, PA_VOLUME_NORM, nullptr, nullptr);
  if (playing == nullptr) return false;
  lib.operation_unref(playing);
  pump();
  played_ = true;
  return true;
}

// The stream keeps no sound of its own: it starts at the first frame written and stops when
// it runs dry, and nobody asks the server for timing updates.
bool PulseAudioDevice::open_stream() {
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

// Placed right behind what the stream still holds, or, when it has run dry, after the silence
// that puts the first element at its tick.
void PulseAudioDevice::write_to_stream(std::int64_t first_tick,
                                       const std::vector<TickedPlayer::Element>& elements) {
  const std::int64_t now = monotonic_now_ns();
  std::int64_t lead = 0;
  if (stream_ends_ns_ <= now) {
    const std::int64_t due_ns = run_origin_ns_ + samples_ns(tick_sample(first_tick));
    lead = std::max<std::int64_t>(0, (due_ns - now) * sample_rate / nanoseconds_per_second);
    stream_ends_ns_ = now;
    wave_.render_tone(nullptr, 0, 0);  // after silence the generator starts a fresh cycle
  }
  std::int64_t tick = first_tick;
  const std::int64_t total = tick_sample(planned_end_tick_) - tick_sample(first_tick) + lead;
  samples_.assign(static_cast<std::size_t>(total), 0);
  std::int16_t* out = samples_.data() + lead;
  for (const TickedPlayer::Element& element : elements) {
    const std::int64_t count = tick_sample(tick + element.ticks) - tick_sample(tick);
    wave_.render_tone(out, static_cast<std::size_t>(count), element.frequency_hz);
    out += count;
    tick += element.ticks;
  }
  if (lib.stream_write(stream_, samples_.data(), samples_.size() * frame_bytes, nullptr, 0,
                      PA_SEEK_RELATIVE) != 0) {
    failed_ = true;
    return;
  }
  stream_ends_ns_ += samples_ns(total);
  pump();
  played_ = true;
}

}  // namespace

Result<std::unique_ptr<AudioDevice>> open_pulse_device(AudioDevice::FailureHandler) {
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
  while (connected) {
    const pa_context_state_t state = lib.context_get_state(context);
    if (state == PA_CONTEXT_READY) break;
    const std::int64_t left = give_up - monotonic_now_ns();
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
    return Failure{"no sound server answers"};
  }
  return std::unique_ptr<AudioDevice>(std::make_unique<PulseAudioDevice>(lib, loop, context));
}

}  // namespace rodev

#else

namespace rodev {

Result<std::unique_ptr<AudioDevice>> open_pulse_device(AudioDevice::FailureHandler) {
  return Failure{"built without libpulse"};
}

}  // namespace rodev

#endif
