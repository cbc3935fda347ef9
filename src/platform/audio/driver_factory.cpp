#include "platform/audio/driver_factory.h"

#include <strings.h>

#include <cstdlib>
#include <string_view>

#include "platform/audio/failover_driver.h"
#include "platform/audio/timer_driver.h"

namespace rodev {
namespace {

std::string_view trimmed(std::string_view text) {
  constexpr std::string_view blanks = " \t\n\r\f\v";
  const std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

bool same_word(std::string_view text, const char* word) {
  return text.size() == std::char_traits<char>::length(word) &&
         strncasecmp(text.data(), word, text.size()) == 0;
}

// The device of one try: ALSA by name when one is named, else the sound server when it
// answers, else ALSA's default device (a machine with a sound card and no server). A server
// that took the connection and never answered ends the try: ALSA's default may well be its
// plugin, which would wait on the same server.
Result<std::unique_ptr<AudioDevice>> open_device(const DeviceOpeners& devices,
                                                 const std::string& device_name) {
  if (!device_name.empty()) return devices.alsa(device_name);
  Result<std::unique_ptr<AudioDevice>> server = devices.server();
  if (server || server.reason() == device_not_answering) return server;
  return devices.alsa("default");
}

}  // namespace

Result<AudioSettings> audio_settings_from(const char* sound_value, const char* device_value) {
  AudioSettings settings;
  const std::string_view sound = trimmed(sound_value != nullptr ? sound_value : "");
  if (sound.empty() || same_word(sound, "on")) {
    settings.mode = SoundMode::on;
  } else if (same_word(sound, "off")) {
    settings.mode = SoundMode::off;
  } else if (same_word(sound, "bell")) {
    settings.mode = SoundMode::bell;
  } else {
    return Failure{"RODEV_EZAVU_SOUND must be on, off or bell, not \"" + std::string(sound) + "\""};
  }
  if (device_value != nullptr) settings.device_name = device_value;
  return settings;
}

Result<AudioSettings> audio_settings_from_environment() {
  return audio_settings_from(std::getenv("RODEV_EZAVU_SOUND"),
                             std::getenv("RODEV_EZAVU_AUDIO_DEVICE"));
}

std::unique_ptr<AudioDriver> open_audio_driver(const AudioSettings& settings,
                                               const DeviceOpeners& devices,
                                               std::function<void()> ring_bell) {
  if (settings.mode == SoundMode::off) return std::make_unique<TimerAudioDriver>();
  if (settings.mode == SoundMode::bell) {
    auto timer = std::make_unique<TimerAudioDriver>();
    timer->set_bells(BellCue::in_bell_mode, std::move(ring_bell));
    return timer;
  }
  auto driver = std::make_unique<FailoverAudioDriver>(
      [devices, name = settings.device_name] { return open_device(devices, name); });
  driver->timer().set_bells(BellCue::always, std::move(ring_bell));
  return driver;
}

}  // namespace rodev
