// Choosing the clock's audio driver from its environment settings.
//
// RODEV_EZAVU_SOUND=off: the silent timer driver. Otherwise the audio device named by
// RODEV_EZAVU_AUDIO_DEVICE (default "default"), falling over to the timer driver by itself
// when the device cannot play; the timer driver too when the build has no audio library.
#pragma once

#include <memory>
#include <string_view>

#include "platform/audio_driver.h"

namespace rodev {

struct AudioSettings {
  bool sound_off = false;
  std::string_view device_name = "default";
};

// The settings named by the two environment values (either may be missing).
AudioSettings audio_settings_from(const char* sound_value, const char* device_value);

// The driver for `settings`.
std::unique_ptr<AudioDriver> open_audio_driver(const AudioSettings& settings);

// The driver the environment (RODEV_EZAVU_SOUND, RODEV_EZAVU_AUDIO_DEVICE) asks for.
std::unique_ptr<AudioDriver> open_audio_driver_from_environment();

}  // namespace rodev
