// Choosing the clock's audio driver from its environment settings.
//
// RODEV_EZAVU_SOUND (any letter case, blanks around ignored; unset or empty: on):
//   on    tones through a device: the sound server when one answers, else ALSA's device
//         (RODEV_EZAVU_AUDIO_DEVICE, when set, always chooses an ALSA device by name); the
//         player goes over to the silent timer while no device plays, and back when one does
//         again, and the alarm tune then rings the terminal's bell instead
//   off   the silent timer, nothing else
//   bell  no device: the terminal's bell rings at each note of the start-up tune, the chimes
//         and the alarm tune, and once per stroke, at the moments the tones would sound
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/audio/audio_device.h"
#include "platform/audio_driver.h"
#include "platform/result.h"

namespace rodev {

enum class SoundMode { on, off, bell };

struct AudioSettings {
  SoundMode mode = SoundMode::on;
  std::string device_name;  // an ALSA device; empty: not chosen
};

// The settings named by the two environment values (either may be missing), or the one line
// that says why RODEV_EZAVU_SOUND is not understood.
Result<AudioSettings> audio_settings_from(const char* sound_value, const char* device_value);

// The ways to open each kind of device this build has: an ALSA device by name and the sound
// server. The program passes the real ones; a test passes its own.
struct DeviceOpeners {
  std::function<Result<std::unique_ptr<AudioDevice>>(const std::string& name)> alsa;
  std::function<Result<std::unique_ptr<AudioDevice>>()> server;
};

// The driver for `settings`, whose devices are opened through `devices`. `ring_bell` rings the
// terminal's bell; it is called from the driver's thread and must only hand the ring on to the
// program's thread.
std::unique_ptr<AudioDriver> open_audio_driver(const AudioSettings& settings,
                                               const DeviceOpeners& devices,
                                               std::function<void()> ring_bell);

// The settings the environment (RODEV_EZAVU_SOUND, RODEV_EZAVU_AUDIO_DEVICE) asks for.
Result<AudioSettings> audio_settings_from_environment();

}  // namespace rodev
