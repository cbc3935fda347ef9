/*
 * Holds timed elements in a ring and plays them out tick by tick. Once start has set the player
 * running, a tick that uses up the current element takes the next from the head, or stops the
 * player when none is left. The mutex is not recursive, so code already holding it must not call
 * the locking methods.
 */
#include "sound/sound_queue.h"

namespace rodev {

bool SoundQueue::try_append(const SoundElement& element) {
  std::lock_guard lock(mutex_);
  if (size_ == capacity) return false;
  // The free slot follows the last waiting element, wrapping round: with head_ 60 and size_ 10 it
  // is slot 6.
  ring_[(head_ + size_) % capacity] = element;
  ++size_;
  ++appended_;
  if (element.kind == ElementKind::note_element) ++waiting_notes_;
  return true;
}

bool SoundQueue::start() {
  std::lock_guard lock(mutex_);
  if (running_ || size_ == 0) return false;
  running_ = true;
  return true;
}

// appended_ is kept, so serials go on rising and a discarded element's serial is not reused. A
// pending tail wait is latched as met, which still holds if new elements are appended before the
// waiter looks.
void SoundQueue::clear() {
  std::lock_guard lock(mutex_);
  head_ = 0;
  size_ = 0;
  waiting_notes_ = 0;
  ticks_left_ = 0;
  frequency_hz_ = 0;
  started_bell_ = BellCue::none;
  unheard_ = false;
  running_ = false;
  tail_latched_ = expected_ == Expectation::tail;
}

QueueCounters SoundQueue::counters() const {
  std::lock_guard lock(mutex_);
  return {waiting_notes_, ticks_left_, size_, running_};
}

void SoundQueue::expect_tail() {
  std::lock_guard lock(mutex_);
  expected_ = Expectation::tail;
  tail_latched_ = tail_now();
}

bool SoundQueue::tail_reached() const {
  std::lock_guard lock(mutex_);
  return tail_latched_ || tail_now();
}

void SoundQueue::expect_room() {
  std::lock_guard lock(mutex_);
  expected_ = Expectation::room;
}

bool SoundQueue::has_room() const {
  std::lock_guard lock(mutex_);
  return size_ < capacity;
}

void SoundQueue::stop_expecting() {
  std::lock_guard lock(mutex_);
  expected_ = Expectation::nothing;
  tail_latched_ = false;
}

bool SoundQueue::running() const {
  std::lock_guard lock(mutex_);
  return running_;
}

unsigned SoundQueue::ticks_to_next_change() const {
  std::lock_guard lock(mutex_);
  // With 5 ticks left the answer is 4, the tick that leaves one and may meet the tail condition;
  // the fifth starts the next element.
  return ticks_left_ > 1 ? ticks_left_ - 1 : 1;
}

BellCue SoundQueue::started_bell() const {
  std::lock_guard lock(mutex_);
  return started_bell_;
}

bool SoundQueue::bell_ahead(BellCue cue) const {
  std::lock_guard lock(mutex_);
  for (std::size_t i = 0; i < size_; ++i) {
    const BellCue bell = ring_[(head_ + i) % capacity].bell;
    // The comparison relies on the declared order of BellCue.
    if (bell != BellCue::none && bell >= cue) return true;
  }
  return false;
}

std::uint64_t SoundQueue::next_serial() const {
  std::lock_guard lock(mutex_);
  return appended_ - size_;
}

std::uint64_t SoundQueue::end_serial() const {
  std::lock_guard lock(mutex_);
  return appended_;
}

bool SoundQueue::waiting_element(std::uint64_t serial, Element& element) const {
  std::lock_guard lock(mutex_);
  // With 10 appended and 3 waiting, the waiting serials are 7, 8 and 9.
  const std::uint64_t first = appended_ - size_;
  if (serial < first || serial >= appended_) return false;
  const SoundElement& waiting = ring_[(head_ + (serial - first)) % capacity];
  element = {waiting.frequency_hz, waiting.ticks};
  return true;
}

// The caller must hold the mutex. Room is not latched, as has_room looks at the queue afresh.
bool SoundQueue::settle_expectation() {
  if (expected_ == Expectation::tail && tail_now()) {
    tail_latched_ = true;
  } else if (!(expected_ == Expectation::room && size_ < capacity)) {
    return false;
  }
  expected_ = Expectation::nothing;
  return true;
}

unsigned SoundQueue::advance_tick() {
  return run_tick(true);
}

unsigned SoundQueue::pass_tick() {
  return run_tick(false);
}

unsigned SoundQueue::run_tick(bool heard) {
  bool wake = false;
  unsigned frequency = 0;
  {
    std::lock_guard lock(mutex_);
    if (!running_) return 0;
    started_bell_ = BellCue::none;
    if (ticks_left_ > 0) --ticks_left_;
    // The next element starts in the same tick that ends the last, leaving no silent tick between
    // them.
    if (ticks_left_ == 0) {
      if (size_ == 0) {
        frequency_hz_ = 0;
        running_ = false;
      } else {
        const SoundElement& element = ring_[head_];
        head_ = (head_ + 1) % capacity;
        --size_;
        if (element.kind == ElementKind::note_element) --waiting_notes_;
        frequency_hz_ = element.frequency_hz;
        ticks_left_ = element.ticks;
        started_bell_ = heard ? element.bell : BellCue::none;
        unheard_ = false;
      }
    }
    // Late, the element is not heard from here to its end; the next one on time is.
    if (!heard) unheard_ = true;
    frequency = unheard_ ? 0 : frequency_hz_;
    wake = settle_expectation();
  }
  if (wake && wake_) wake_();
  return frequency;
}

}  // namespace rodev
