/*
 * Turns two optional environment strings into settings, then tries the ALSA driver unless sound is
 * off and falls back to a plain timer driver when none comes back.
 */
#include "platform/real/audio_drivers.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

#include "platform/real/alsa_audio_driver.h"
#include "platform/real/timer_audio_driver.h"

namespace rodev {

AudioSettings audio_settings_from(const char* sound_value, const char* device_value) {
  AudioSettings settings;
  if (sound_value != nullptr) {
    // Any case of "off" or "no" matches; other text, such as "false", leaves sound on.
    settings.sound_off = strcasecmp(sound_value, "off") == 0 || strcmp(sound_value, "0") == 0 ||
                         strcasecmp(sound_value, "no") == 0;
  }
  // The view borrows the caller's characters, so they must outlive the settings.
  if (device_value != nullptr && *device_value != '\0') settings.device_name = device_value;
  return settings;
}

std::unique_ptr<AudioDriver> open_audio_driver(const AudioSettings& settings) {
  if (!settings.sound_off) {
    if (auto driver = open_alsa_driver(std::string(settings.device_name))) return driver;
  }
  return std::make_unique<TimerAudioDriver>();
}

std::unique_ptr<AudioDriver> open_audio_driver_from_environment() {
  return open_audio_driver(
      audio_settings_from(std::getenv("RODEV_EZAVU_SOUND"), std::getenv("RODEV_EZAVU_AUDIO_DEVICE")));
}

}  // namespace rodev
