// The sound server device: sound placed ahead into one playback stream.
//
// The player is ticked by the fail-over's timer, as if no device played; this device only
// puts the sound of what is queued into the server at the moment it is queued (SoundPlacer),
// so the server starts it within a couple of milliseconds of the call. Every sound, the
// once-a-second tick too, goes into the one stream: a desktop mixer shows one steady entry for
// the clock, and the volume and mute set there apply to every sound. `silence` flushes the
// stream, so nothing placed ahead sounds after a stop.
//
// The samples are handed over whole in the call that places them: without shared memory (over
// TCP, or on PipeWire's service) they travel through the socket, and a tune left half sent
// would wait for the next sound. Each placement is preceded by a question the server answers
// at once (one round trip, a fraction of a millisecond); a server that does not answer within
// a short while is frozen or far behind: what it still holds is flushed and nothing more is
// sent until it answers, for what it would play on waking would sound late, all at once.
// Between sounds nothing is read from the connection, so it costs no wake-up.
//
// A few seconds after the last sound has ended (NT, between chimes), a watcher thread corks
// the stream: a running stream keeps the server's graph turning even when it has nothing to
// play, and a corked one lets the server suspend the sink and the card sleep. The next sound
// uncorks it. With the ticks on the stream runs throughout, as one steady entry in the mixer.
//
// Everything else runs on the program's thread, in its calls, under the device's mutex (taken
// after the fail-over's). A server that went away is found at the next sound, and the device
// then says it has failed; meanwhile the timer has kept the ticks on time.
#include "platform/audio/pulse/pulse_device.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/timerfd.h>

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/pulse/pulse_library.h"
#include "platform/audio/pulse/pulse_loop.h"
#include "platform/audio/sound_placer.h"
#include "platform/os/monotonic_clock.h"
#include "platform/os/owned_fd.h"
#include "platform/time_units.h"

namespace rodev {
namespace {

constexpr unsigned sample_rate = 48000;
constexpr std::size_t frame_bytes = sizeof(std::int16_t);
// How long the server may take to answer when the clock connects or sets up a stream.
constexpr std::int64_t answer_timeout_ns = 500'000'000;
// How long the server may take to answer before a sound is sent: well within the moment a
// sound may be late.
constexpr std::int64_t answer_wait_ns = 50'000'000;
// How long the program's thread may spend handing over one placement: a whole chime goes
// through a local socket in a few milliseconds.
constexpr std::int64_t hand_over_timeout_ns = 100'000'000;
// How long after the last sound the stream is corked: longer than the seconds' ticks are
// apart, for starting and stopping the stream at each tick costs both servers more than a
// stream left running between them, and far longer than the server takes to play what it
// has taken from the stream, so that the cork never cuts a sound's end.
constexpr std::int64_t idle_before_cork_ns = 3 * nanoseconds_per_second;
constexpr std::uint32_t target_length_bytes = sample_rate / 5 * frame_bytes;

// Sound is written in whole blocks of this many frames (a multiple of the blocks servers use).
constexpr std::size_t padding_block = 1024;

const pa_sample_spec mono_spec{PA_SAMPLE_S16LE, sample_rate, 1};

// What the mixer shows as playing.
enum class Playing { nothing, tick, tune };

const char* playing_name(Playing playing) {
  return playing == Playing::tick ? "Tick" : "Tune";
}

// The server's playback stream, on the program's thread or the watcher's, under the device's
// mutex.
class PulseOutput final : public PlacedOutput {
 public:
  PulseOutput(const PulseLibrary& library, std::unique_ptr<PulseLoop> loop, pa_context* context)
      : lib(library), loop_(std::move(loop)), context_(context) {}
  ~PulseOutput() override;
  PulseOutput(const PulseOutput&) = delete;
  PulseOutput& operator=(const PulseOutput&) = delete;

  bool write(const std::int16_t* samples, std::size_t count) override;
  void flush() override;

  // Sends what is queued and takes in what the server said; false once the server is gone.
  bool healthy();
  bool failed() const { return failed_; }
  // The next sound is of this kind (named in the mixer).
  void now_playing(Playing playing) { next_playing_ = playing; }
  // When the sound written so far will have ended (0: none written).
  std::int64_t sound_ends_ns() const { return sound_ends_ns_; }
  // Lets the server stop the stream until the next sound.
  void cork();

 private:
  // Runs the loop without waiting.
  void pump();
  // Runs the loop until `done` holds or `timeout_ns` has passed; false then.
  template <typename Done>
  bool pump_until(Done done, std::int64_t timeout_ns);
  // Whether the server has not yet answered the question sent with the last placement.
  bool behind();
  void ask_for_answer();
  void set_corked(bool corked);
  void name_what_plays();
  bool open_stream();

  const PulseLibrary& lib;
  std::unique_ptr<PulseLoop> loop_;  // outlives the context, whose events it holds
  pa_context* context_;
  pa_stream* stream_ = nullptr;
  pa_operation* question_ = nullptr;  // sent with the last placement, not yet answered
  bool flushed_while_behind_ = false;
  bool corked_ = false;
  Playing playing_ = Playing::nothing;
  Playing next_playing_ = Playing::tune;
  std::int64_t sound_ends_ns_ = 0;
  std::size_t padding_ = 0;  // frames of silence written after the last sound
  std::vector<std::int16_t> padded_;
  bool failed_ = false;
};

PulseOutput::~PulseOutput() {
  if (question_ != nullptr) lib.operation_unref(question_);
  if (stream_ != nullptr) {
    lib.stream_disconnect(stream_);
    lib.stream_unref(stream_);
  }
  lib.context_disconnect(context_);
  lib.context_unref(context_);
}

void PulseOutput::pump() {
  for (int round = 0; round < 4 && loop_->run_once(0) > 0; ++round) {
  }
}

template <typename Done>
bool PulseOutput::pump_until(Done done, std::int64_t timeout_ns) {
  const std::int64_t give_up = monotonic_now_ns() + timeout_ns;
  while (!done()) {
    const std::int64_t left = give_up - monotonic_now_ns();
    if (left <= 0 || lib.context_get_state(context_) != PA_CONTEXT_READY) return false;
    if (loop_->run_once(left) < 0) return false;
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

bool PulseOutput::behind() {
  if (question_ == nullptr) return false;
  pump();
  if (lib.operation_get_state(question_) == PA_OPERATION_RUNNING) return true;
  lib.operation_unref(question_);
  question_ = nullptr;
  flushed_while_behind_ = false;
  return false;
}

void PulseOutput::ask_for_answer() {
  if (question_ != nullptr) lib.operation_unref(question_);
  question_ = lib.stream_update_timing_info(stream_, nullptr, nullptr);
}

void PulseOutput::set_corked(bool corked) {
  if (corked_ == corked) return;
  if (pa_operation* corking = lib.stream_cork(stream_, corked ? 1 : 0, nullptr, nullptr)) {
    lib.operation_unref(corking);
  }
  corked_ = corked;
}

void PulseOutput::name_what_plays() {
  if (next_playing_ == playing_) return;
  playing_ = next_playing_;
  pa_proplist* properties = lib.proplist_new();
  lib.proplist_sets(properties, PA_PROP_MEDIA_NAME, playing_name(playing_));
  if (pa_operation* naming =
          lib.stream_proplist_update(stream_, PA_UPDATE_REPLACE, properties, nullptr, nullptr)) {
    lib.operation_unref(naming);
  }
  lib.proplist_free(properties);
}

bool PulseOutput::write(const std::int16_t* samples, std::size_t count) {
  if (failed_ || (stream_ == nullptr && !open_stream())) return false;
  // The server must have answered the last question and answer a new one at once: sound sent
  // to a server that has just frozen would wait in its socket and sound when it wakes, late.
  bool answers = !behind();
  if (answers) {
    name_what_plays();
    set_corked(false);
    ask_for_answer();
    answers = pump_until([this] { return !behind(); }, answer_wait_ns);
  }
  if (!answers) {
    // Late by the time the server could play it: dropped, and what it holds goes too.
    if (!flushed_while_behind_) {
      flushed_while_behind_ = true;
      if (pa_operation* flushing = lib.stream_flush(stream_, nullptr, nullptr)) {
        lib.operation_unref(flushing);
      }
      pump();
    }
    sound_ends_ns_ = 0;
    return false;
  }
  // After the stream ran dry the server's read position has gone on past what was written
  // (PipeWire's service moves it by whole blocks): sound written behind it would lose its
  // start, so it goes where the server reads now. Sound that follows what the stream holds
  // goes over the silence that padded it.
  const std::int64_t now = monotonic_now_ns();
  const bool dry = sound_ends_ns_ <= now;
  const std::int64_t offset = dry ? 0 : -static_cast<std::int64_t>(padding_ * frame_bytes);
  // A last part shorter than the server's block may never be played (PipeWire's service
  // drops it), so the sound is followed by silence up to a whole number of blocks.
  padding_ = (padding_block - count % padding_block) % padding_block;
  padded_.assign(samples, samples + count);
  padded_.resize(count + padding_, 0);
  if (lib.stream_write(stream_, padded_.data(), padded_.size() * frame_bytes, nullptr, offset,
                       dry ? PA_SEEK_RELATIVE_ON_READ : PA_SEEK_RELATIVE) != 0) {
    failed_ = true;
    return false;
  }
  sound_ends_ns_ = std::max(now, sound_ends_ns_) +
                   static_cast<std::int64_t>(count) * nanoseconds_per_second / sample_rate;
  // Until the samples are out of libpulse's hands: at once for all but a long tune without
  // shared memory. A server that takes longer is found behind at the next sound.
  pump_until([this] { return lib.context_is_pending(context_) == 0; }, hand_over_timeout_ns);
  return true;
}

void PulseOutput::flush() {
  sound_ends_ns_ = 0;
  if (failed_ || stream_ == nullptr) return;
  if (pa_operation* flushing = lib.stream_flush(stream_, nullptr, nullptr)) {
    lib.operation_unref(flushing);
  }
  pump();
}

void PulseOutput::cork() {
  if (failed_ || stream_ == nullptr || corked_) return;
  set_corked(true);
  pump();
}

// The stream keeps no sound of its own: it starts at the first frame written and stops when
// it runs dry, and nobody asks the server for timing updates but the device's own question.
bool PulseOutput::open_stream() {
  stream_ = lib.stream_new(context_, playing_name(next_playing_), &mono_spec, nullptr);
  if (stream_ == nullptr) {
    failed_ = true;
    return false;
  }
  playing_ = next_playing_;
  pa_buffer_attr attributes{};
  attributes.maxlength = static_cast<std::uint32_t>(-1);
  attributes.tlength = target_length_bytes;
  attributes.prebuf = frame_bytes;
  attributes.minreq = static_cast<std::uint32_t>(-1);
  attributes.fragsize = static_cast<std::uint32_t>(-1);
  const bool ready =
      lib.stream_connect_playback(stream_, nullptr, &attributes, PA_STREAM_NOFLAGS, nullptr,
                                  nullptr) == 0 &&
      pump_until([this] { return lib.stream_get_state(stream_) != PA_STREAM_CREATING; },
                 answer_timeout_ns) &&
      lib.stream_get_state(stream_) == PA_STREAM_READY;
  if (!ready) failed_ = true;
  return ready;
}

// Whether the run now waiting in `player` is one lone short tone (a tick, the minute beep).
bool lone_tone(const TickedPlayer& player) {
  TickedPlayer::Element only;
  return player.end_serial() - player.next_serial() == 1 &&
         player.waiting_element(player.next_serial(), only) && only.frequency_hz != 0 &&
         only.ticks <= 64;
}

class PulseAudioDevice final : public AudioDevice {
 public:
  PulseAudioDevice(const PulseLibrary& library, std::unique_ptr<PulseLoop> loop,
                   pa_context* context)
      : output_(library, std::move(loop), context),
        placer_(output_, sample_rate),
        wake_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
        cork_timer_(timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK)) {
    watcher_ = std::thread([this] { watch_for_idle(); });
  }
  ~PulseAudioDevice() override {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_watcher();
    watcher_.join();
  }
  PulseAudioDevice(const PulseAudioDevice&) = delete;
  PulseAudioDevice& operator=(const PulseAudioDevice&) = delete;

  void attach(TickedPlayer& player) override {
    std::lock_guard lock(mutex_);
    player_ = &player;
  }
  void detach() override {
    std::lock_guard lock(mutex_);
    player_ = nullptr;
  }
  void player_started() override {
    std::lock_guard lock(mutex_);
    if (player_ == nullptr || !output_.healthy()) return;
    output_.now_playing(lone_tone(*player_) ? Playing::tick : Playing::tune);
    placer_.run_started(*player_, monotonic_now_ns());
    watch_sound_end();
  }
  void elements_queued() override {
    std::lock_guard lock(mutex_);
    if (player_ == nullptr || !output_.healthy()) return;
    placer_.elements_queued(*player_, monotonic_now_ns());
    watch_sound_end();
  }
  void silence() override {
    std::lock_guard lock(mutex_);
    if (player_ != nullptr) placer_.silence(*player_, monotonic_now_ns());
  }
  bool has_failed() const override {
    std::lock_guard lock(mutex_);
    return output_.failed();
  }
  bool played() const override {
    std::lock_guard lock(mutex_);
    return placer_.placed_any();
  }

 private:
  // With the lock held: the watcher corks the stream a while after the sound written ends.
  // Setting the timer does not stir a watcher that waits on it: one wake-up per sound.
  void watch_sound_end() {
    if (output_.sound_ends_ns() == 0) return;
    cork_at_ns_ = output_.sound_ends_ns() + idle_before_cork_ns;
    const std::int64_t left = std::max<std::int64_t>(1, cork_at_ns_ - monotonic_now_ns());
    itimerspec at{};
    at.it_value.tv_sec = static_cast<time_t>(left / nanoseconds_per_second);
    at.it_value.tv_nsec = static_cast<long>(left % nanoseconds_per_second);
    timerfd_settime(cork_timer_.get(), 0, &at, nullptr);
  }

  void wake_watcher() {
    const std::uint64_t one = 1;
    if (write(wake_.get(), &one, sizeof one) < 0) {
      // The counter is full: the watcher has a wake-up waiting already.
    }
  }

  // The timer is set relative to now, so that the wait never depends on how the monotonic
  // clock is read; the moment under the lock says whether a later sound has moved it on.
  void watch_for_idle() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
      if (cork_at_ns_ != 0 && cork_at_ns_ <= monotonic_now_ns()) {
        cork_at_ns_ = 0;
        output_.cork();
      }
      lock.unlock();
      pollfd woken[2] = {{wake_.get(), POLLIN, 0}, {cork_timer_.get(), POLLIN, 0}};
      if (poll(woken, 2, -1) > 0) {
        std::uint64_t count = 0;
        for (const pollfd& one : woken) {
          if ((one.revents & POLLIN) != 0 && read(one.fd, &count, sizeof count) < 0) {
            // Nothing to read: the timer was set again meanwhile.
          }
        }
      }
      lock.lock();
    }
  }

  mutable std::mutex mutex_;
  PulseOutput output_;
  SoundPlacer placer_;
  TickedPlayer* player_ = nullptr;
  std::int64_t cork_at_ns_ = 0;  // 0: nothing to cork
  bool stopping_ = false;
  OwnedFd wake_;        // wakes the watcher to stop
  OwnedFd cork_timer_;  // wakes it to cork
  std::thread watcher_;
};

}  // namespace

Result<std::unique_ptr<AudioDevice>> open_pulse_device() {
  const PulseLibrary* library = pulse_library();
  if (library == nullptr) return Failure{"libpulse is not installed"};
  const PulseLibrary& lib = *library;
  auto loop = std::make_unique<PulseLoop>();
  pa_proplist* properties = lib.proplist_new();
  // No media role: a role would give the clock the volume the desktop keeps for all streams of
  // that role (for "event", its alert sounds), where the clock's own is wanted.
  lib.proplist_sets(properties, PA_PROP_APPLICATION_NAME, "Rodev Ezavu");
  lib.proplist_sets(properties, PA_PROP_APPLICATION_ID, "rodev-ezavu");
  lib.proplist_sets(properties, PA_PROP_APPLICATION_ICON_NAME, "rodev-ezavu");
  lib.proplist_sets(properties, PA_PROP_APPLICATION_PROCESS_BINARY, "rodev-ezavu");
  pa_context* context = lib.context_new_with_proplist(loop->api(), "Rodev Ezavu", properties);
  lib.proplist_free(properties);
  if (context == nullptr) return Failure{"cannot make a sound server context"};
  // Never start a server: only one that already answers is used.
  bool connected = lib.context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) == 0;
  const std::int64_t give_up = monotonic_now_ns() + answer_timeout_ns;
  bool answered = true;
  while (connected) {
    const pa_context_state_t state = lib.context_get_state(context);
    if (state == PA_CONTEXT_READY) break;
    const std::int64_t left = give_up - monotonic_now_ns();
    answered = left > 0 || !PA_CONTEXT_IS_GOOD(state);
    if (!PA_CONTEXT_IS_GOOD(state) || left <= 0 || loop->run_once(left) < 0) connected = false;
  }
  if (!connected) {
    lib.context_disconnect(context);
    lib.context_unref(context);
    if (!answered) return Failure{std::string(device_not_answering)};
    return Failure{"no sound server answers"};
  }
  return std::unique_ptr<AudioDevice>(
      std::make_unique<PulseAudioDevice>(lib, std::move(loop), context));
}

}  // namespace rodev
