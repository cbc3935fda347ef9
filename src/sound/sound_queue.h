// The sound queue and the player tick that empties it.
//
// The program's thread appends elements and reads two counters: `waiting_notes` (note
// elements queued and not yet started) and `ticks_left` (player ticks left of the element now
// sounding). A driver's thread runs `advance_tick` once per player tick while the player runs.
// One mutex makes each append-and-count and each tick a single step that the other side never
// sees half done. The queue is a fixed ring: nothing is allocated while sounds play.
//
// A caller that must wait registers what it waits for (the tail of the queued sound, or room
// for one more element); the tick latches the moment that happens, so a caller that wakes a
// little late still sees it, and calls the wake hook only then, so the program is woken no
// more often than it has something to do.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <mutex>

#include "platform/audio_driver.h"
#include "sound/sound_element.h"

namespace rodev {

struct QueueCounters {
  unsigned waiting_notes = 0;
  unsigned ticks_left = 0;
  std::size_t queued = 0;  // elements not yet started (notes and gaps)
  bool running = false;
};

class SoundQueue final : public TickedPlayer {
 public:
  // Room for the largest tune of the clock with another tune's tail still waiting ahead of it.
  static constexpr std::size_t capacity = 64;

  // `wake` is called from the ticking thread, outside the lock, when a registered wait may end.
  explicit SoundQueue(std::function<void()> wake) : wake_(std::move(wake)) {}

  // Appends `element` and counts it; false (nothing changed) when the queue is full.
  bool try_append(const SoundElement& element);
  // Marks the player running when it is idle with something queued; true when it just started.
  bool start();
  // Empties the queue, zeroes the counters and stops the player.
  void clear();
  QueueCounters counters() const;

  // The tail condition: at most one note waiting and at most one tick left of the element now
  // sounding.
  void expect_tail();
  bool tail_reached() const;
  // Room for one more element.
  void expect_room();
  bool has_room() const;
  // Ends any registration, after the wait is over.
  void stop_expecting();

  bool running() const override;
  unsigned advance_tick() override;
  unsigned pass_tick() override;
  BellCue started_bell() const override;
  bool bell_ahead(BellCue cue) const override;
  unsigned ticks_to_next_change() const override;
  std::uint64_t next_serial() const override;
  std::uint64_t end_serial() const override;
  bool waiting_element(std::uint64_t serial, Element& element) const override;

 private:
  enum class Expectation { nothing, tail, room };
  bool tail_now() const { return waiting_notes_ <= 1 && ticks_left_ <= 1; }
  // Whether the registered wait can end now; latches it and drops the registration if so.
  bool settle_expectation();
  unsigned run_tick(bool heard);

  mutable std::mutex mutex_;
  std::array<SoundElement, capacity> ring_{};
  std::size_t head_ = 0;
  std::size_t size_ = 0;
  std::uint64_t appended_ = 0;  // elements appended in the whole run of the program
  unsigned waiting_notes_ = 0;
  unsigned ticks_left_ = 0;
  unsigned frequency_hz_ = 0;
  BellCue started_bell_ = BellCue::none;  // of the element the last tick started
  bool unheard_ = false;                  // the element sounding was passed by a late tick
  bool running_ = false;
  Expectation expected_ = Expectation::nothing;
  bool tail_latched_ = false;
  std::function<void()> wake_;
};

}  // namespace rodev
