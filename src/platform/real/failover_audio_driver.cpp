/*
 * Passes each player call to the current device, the timer or both, and moves the player between
 * them. A device's failure arrives either through device_failed on its own thread or through
 * check_device after a call; both park the device in failed_ and set the next try. Later calls
 * take it from there and destroy it once mutex_ is released.
 */
#include "platform/real/failover_audio_driver.h"

#include <utility>

namespace rodev {

FailoverAudioDriver::FailoverAudioDriver(AudioDeviceOpener open, RetryIntervals retry)
    : open_(std::move(open)), retry_(retry) {}

// The devices go first, outside the lock: a device's thread may be reporting its failure.
FailoverAudioDriver::~FailoverAudioDriver() {
  std::unique_ptr<AudioDevice> device;
  std::unique_ptr<AudioDevice> failed;
  {
    std::lock_guard lock(mutex_);
    device = std::move(device_);
    failed = std::move(failed_);
  }
}

void FailoverAudioDriver::schedule_next_try() {
  // Counted from the last opening, not from the failure: with the default intervals, a device
  // opened at 5 s that played and broke at 100 s gives 15 s, so the next start may reopen at once.
  next_try_ns_ = last_try_ns_ + (played_ ? retry_.after_failure_ns : retry_.never_played_ns);
}

bool FailoverAudioDriver::open_device(std::int64_t now_ns) {
  last_try_ns_ = now_ns;
  Result<std::unique_ptr<AudioDevice>> opened = open_(
      [this](std::int64_t resume_at_ns, bool played) { device_failed(resume_at_ns, played); });
  if (!opened) {
    schedule_next_try();
    return false;
  }
  device_ = std::move(opened.value());
  // An attach made before any device existed reached only the timer, so the player is handed on
  // here.
  if (player_ != nullptr) device_->attach(*player_);
  return true;
}

void FailoverAudioDriver::device_failed(std::int64_t resume_at_ns, bool played) {
  std::lock_guard lock(mutex_);
  played_ = played_ || played;
  failed_ = std::move(device_);
  schedule_next_try();
  if (player_ != nullptr && player_->running()) timer_.start_at(resume_at_ns);
}

void FailoverAudioDriver::attach(TickedPlayer& player) {
  std::lock_guard lock(mutex_);
  player_ = &player;
  timer_.attach(player);
  if (device_) device_->attach(player);
}

void FailoverAudioDriver::detach() {
  std::lock_guard lock(mutex_);
  player_ = nullptr;
  timer_.detach();
  if (device_) device_->detach();
  if (failed_) failed_->detach();
}

void FailoverAudioDriver::check_device() {
  if (!device_ || !device_->has_failed()) return;
  played_ = played_ || device_->played();
  failed_ = std::move(device_);
  schedule_next_try();
}

bool FailoverAudioDriver::start_on_device(std::int64_t now_ns) {
  if (!device_ && now_ns >= next_try_ns_) open_device(now_ns);
  if (!device_) return false;
  // Asked before the start, because check_device may move the device out of device_.
  const bool ticks = device_->ticks_player();
  device_->player_started();
  check_device();
  return device_ != nullptr && ticks;
}

// A device that only places sound gets the start before the timer ticks, while every element
// it has to place is still waiting. A device found dead by the start is replaced at once when
// the intervals allow, so a server that came back meanwhile loses no sound.
void FailoverAudioDriver::player_started() {
  std::unique_ptr<AudioDevice> dead;
  std::unique_ptr<AudioDevice> let_go;
  {
    std::lock_guard lock(mutex_);
    let_go = std::move(failed_);
    const std::int64_t now = monotonic_now_ns();
    bool device_ticks = start_on_device(now);
    // failed_ was emptied above, so it is set here only if this start found the device dead; a
    // refused opening leaves it null and gets no second attempt.
    if (!device_ && failed_) {
      dead = std::move(failed_);
      device_ticks = start_on_device(now);
    }
    if (!device_ticks) timer_.player_started();
  }
}

void FailoverAudioDriver::elements_queued() {
  // Declared before the lock, so it is destroyed after the unlock.
  std::unique_ptr<AudioDevice> let_go;
  std::lock_guard lock(mutex_);
  if (!device_) return;
  device_->elements_queued();
  check_device();
  let_go = std::move(failed_);
}

void FailoverAudioDriver::silence() {
  std::lock_guard lock(mutex_);
  if (device_) device_->silence();
  check_device();
  timer_.silence();
}

void FailoverAudioDriver::catch_up() {
  timer_.catch_up();
  std::lock_guard lock(mutex_);
  if (device_) device_->catch_up();
}

void FailoverAudioDriver::set_awaited(bool awaited) {
  timer_.set_awaited(awaited);
  std::lock_guard lock(mutex_);
  if (device_) device_->set_awaited(awaited);
}

bool FailoverAudioDriver::on_device() const {
  std::lock_guard lock(mutex_);
  return device_ != nullptr;
}

}  // namespace rodev
