// A driver that places sound on a real device, which can go away under it.
//
// A device does not tick the player: the fail-over's timer always does, so that the player's
// counters keep the same time whatever the device does. The device places the sound of what
// is queued, at its ticks (sound_placer.h). When it cannot open, or finds that it broke, it
// says so in `has_failed` and takes no more sound; the owner lets it go and may later open a
// fresh one. Its calls all come from the program's thread, and none of them may keep it
// waiting on the device for more than about half a second: a device that does not answer in
// that time counts as failed.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "platform/audio_driver.h"
#include "platform/result.h"

namespace rodev {

class AudioDevice : public AudioDriver {
 public:
  // Whether the device has failed; checked by the owner after each call.
  virtual bool has_failed() const = 0;
  // Whether any sound reached the device.
  virtual bool played() const = 0;
};

// The reason an open gives when something took the connection and then never answered
// (a sound server stopped or hung): no other way to the same server is worth trying now.
inline constexpr std::string_view device_not_answering = "the device does not answer";

// Opens a device, or says why it cannot.
using AudioDeviceOpener = std::function<Result<std::unique_ptr<AudioDevice>>()>;

}  // namespace rodev
