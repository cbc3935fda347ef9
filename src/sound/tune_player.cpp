#include "sound/tune_player.h"

#include <algorithm>

#include "platform/key_codes.h"
#include "sound/music_reader.h"
#include "sound/music_timing.h"

namespace rodev {
namespace {

// Hands each element of a tune to the player as it is read, its notes marked for the bell.
class QueueingSink final : public ElementSink {
 public:
  QueueingSink(TuneBells bells, std::function<void(const SoundElement&)> append)
      : bells_(bells), append_(std::move(append)) {}
  void append(const SoundElement& element) override {
    SoundElement marked = element;
    if (element.kind == ElementKind::note_element && element.frequency_hz != 0) {
      marked.bell = bell_of_next_note();
    }
    append_(marked);
    queued_any = true;
  }
  bool queued_any = false;

 private:
  BellCue bell_of_next_note() {
    const bool first = notes_++ == 0;
    switch (bells_) {
      case TuneBells::each_note: return BellCue::in_bell_mode;
      case TuneBells::first_note: return first ? BellCue::in_bell_mode : BellCue::none;
      case TuneBells::alarm: return BellCue::always;
    }
    return BellCue::none;
  }

  TuneBells bells_;
  int notes_ = 0;
  std::function<void(const SoundElement&)> append_;
};

// Tells the driver that the program waits on the player, for as long as it does.
class AwaitedPlayer {
 public:
  explicit AwaitedPlayer(AudioDriver& driver) : driver_(driver) { driver_.set_awaited(true); }
  ~AwaitedPlayer() { driver_.set_awaited(false); }
  AwaitedPlayer(const AwaitedPlayer&) = delete;
  AwaitedPlayer& operator=(const AwaitedPlayer&) = delete;

 private:
  AudioDriver& driver_;
};

}  // namespace

TunePlayer::TunePlayer(Terminal& terminal, AudioDriver& driver, KeyBuffer& keys)
    : terminal_(terminal), driver_(driver), keys_(keys), queue_([&terminal] { terminal.wake(); }) {
  driver_.attach(queue_);
}

// The driver must not tick a queue that is going away.
TunePlayer::~TunePlayer() {
  stop_sound();
  driver_.detach();
}

void TunePlayer::play_music(std::string_view music, TuneBells bells) {
  driver_.catch_up();
  QueueingSink sink(bells,
                    [this](const SoundElement& element) { append_waiting_for_room(element); });
  read_music(music, settings_, sink);
  if (sink.queued_any) start_if_idle();
  wait_for_tail();
}

void TunePlayer::sound_tone(unsigned frequency_hz, float duration) {
  const std::uint16_t ticks = tone_ticks_for_duration(duration);
  if (ticks == 0) return;
  driver_.catch_up();
  wait_for_tail();
  const auto frequency = static_cast<std::uint16_t>(std::min(frequency_hz, 65535u));
  append_waiting_for_room({ElementKind::note_element, frequency, ticks});
  start_if_idle();
}

void TunePlayer::stop_sound() {
  queue_.clear();
  driver_.silence();
}

// A tune longer than the queue plays its beginning while the rest waits for room.
void TunePlayer::append_waiting_for_room(const SoundElement& element) {
  while (!queue_.try_append(element)) {
    start_if_idle();
    queue_.expect_room();
    {
      const AwaitedPlayer awaited(driver_);
      terminal_.wait(WaitRequest{std::nullopt, false,
                                 [this] { return queue_.has_room() || escape_waiting(); }},
                     keys_);
    }
    queue_.stop_expecting();
    quit_on_escape();
  }
}

bool TunePlayer::escape_waiting() const {
  return std::find(keys_.begin(), keys_.end(), keys::character(keys::escape)) != keys_.end();
}

// Escape quits at once, whatever is left of the tune: the user asked for it, and a chime
// with its hour strokes may hold the clock for half a minute. Other keys wait for the tune.
void TunePlayer::quit_on_escape() {
  const auto escape = std::find(keys_.begin(), keys_.end(), keys::character(keys::escape));
  if (escape == keys_.end()) return;
  keys_.erase(escape);
  stop_sound();
  throw QuitRequested{};
}

void TunePlayer::start_if_idle() {
  if (queue_.start()) {
    driver_.player_started();
  } else if (queue_.counters().running) {
    driver_.elements_queued();
  }
}

void TunePlayer::wait_for_tail() {
  queue_.expect_tail();
  if (!queue_.tail_reached()) {
    const AwaitedPlayer awaited(driver_);
    terminal_.wait(WaitRequest{std::nullopt, false,
                               [this] { return queue_.tail_reached() || escape_waiting(); }},
                   keys_);
  }
  queue_.stop_expecting();
  quit_on_escape();
}

QueueCounters TunePlayer::counters() const {
  driver_.catch_up();
  return queue_.counters();
}

}  // namespace rodev
