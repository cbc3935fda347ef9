/*
 * Hands starts, queued elements and silencing to the device under the mutex, then to the timer
 * with the mutex released. The device is asked after each such call whether it failed; a failed
 * one is dropped at once and the next try is scheduled. Only a start opens a device, so one lost
 * in between stays absent until a later start.
 */
#include "platform/audio/failover_driver.h"

#include <utility>

namespace rodev {

FailoverAudioDriver::FailoverAudioDriver(AudioDeviceOpener open, RetryIntervals retry,
                                         std::function<std::int64_t()> now_ns)
    : open_(std::move(open)), retry_(retry), now_ns_(std::move(now_ns)) {}

void FailoverAudioDriver::schedule_next_try() {
  // Counts from the last opening, not from the failure: with the default 10 s, a device that
  // played, opened at 100 s and lost at 105 s, is retried from 110 s; lost at 300 s, it can be
  // replaced immediately.
  next_try_ns_ = last_try_ns_ + (played_ ? retry_.after_failure_ns : retry_.never_played_ns);
}

bool FailoverAudioDriver::open_device(std::int64_t now_ns) {
  last_try_ns_ = now_ns;
  Result<std::unique_ptr<AudioDevice>> opened = open_();
  if (!opened) {
    schedule_next_try();
    return false;
  }
  device_ = std::move(opened.value());
  if (player_ != nullptr) device_->attach(*player_);
  return true;
}

void FailoverAudioDriver::check_device() {
  if (!device_ || !device_->has_failed()) return;
  // Read before the device is destroyed, and never cleared, so later failed opens keep the shorter
  // interval.
  played_ = played_ || device_->played();
  device_->detach();
  device_.reset();
  schedule_next_try();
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
}

void FailoverAudioDriver::start_on_device(std::int64_t now_ns) {
  if (!device_ && now_ns >= next_try_ns_) open_device(now_ns);
  if (!device_) return;
  device_->player_started();
  check_device();
}

// The device gets the start before the timer ticks, while every element it has to place is
// still waiting. A device found dead by the start is replaced at once when the intervals
// allow, so a server that came back meanwhile loses no sound.
void FailoverAudioDriver::player_started() {
  {
    std::lock_guard lock(mutex_);
    const std::int64_t now = now_ns_();
    const bool had_device = device_ != nullptr;
    start_on_device(now);
    // Skipped when this start itself opened the device that failed, so a start makes at most one
    // open attempt.
    if (had_device && !device_) start_on_device(now);
  }
  timer_.player_started();
}

void FailoverAudioDriver::pass_to_device(void (AudioDevice::*call)()) {
  std::lock_guard lock(mutex_);
  if (!device_) return;
  ((*device_).*call)();
  check_device();
}

void FailoverAudioDriver::elements_queued() {
  pass_to_device(&AudioDevice::elements_queued);
  timer_.elements_queued();
}

void FailoverAudioDriver::silence() {
  pass_to_device(&AudioDevice::silence);
  timer_.silence();
}

void FailoverAudioDriver::catch_up() {
  timer_.catch_up();
}

void FailoverAudioDriver::set_awaited(bool awaited) {
  timer_.set_awaited(awaited);
}

bool FailoverAudioDriver::on_device() const {
  // The answer can be outdated once the lock is released.
  std::lock_guard lock(mutex_);
  return device_ != nullptr;
}

}  // namespace rodev
