// A driver that plays on a real device, which can go away under it.
//
// A device never falls back by itself: when it cannot open, or breaks while playing, it tells
// its owner (the fail-over driver) once and takes no more starts; the owner moves the player
// to the timer and may later open a fresh device.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/audio_driver.h"
#include "platform/result.h"

namespace rodev {

class AudioDevice : public AudioDriver {
 public:
  // Called once, from the device's thread and with none of its locks held, when the device
  // has failed: a player still running must tick elsewhere from the monotonic instant
  // `resume_at_ns` (by then the sound the device still held has been heard); `played` tells
  // whether any sound reached the device before it failed.
  using FailureHandler = std::function<void(std::int64_t resume_at_ns, bool played)>;

  // Whether the device ticks the player itself, paced by its samples (else the owner's timer
  // ticks it, always, and the device only places the sound of what is queued at its time, so
  // a device that fails needs no hand-over).
  virtual bool ticks_player() const { return true; }
  // A device that finds its failure on the program's thread (in one of its calls) says so
  // here instead of calling the handler; `played` as for the handler.
  virtual bool has_failed() const { return false; }
  virtual bool played() const { return false; }
};

// Opens a device that reports its failure to `handler`, or says why it cannot.
using AudioDeviceOpener =
    std::function<Result<std::unique_ptr<AudioDevice>>(AudioDevice::FailureHandler handler)>;

}  // namespace rodev
