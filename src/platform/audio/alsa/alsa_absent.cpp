// The ALSA device of a build made without ALSA's headers: every open says why it fails, so
// the fail-over keeps the sound's timing on the timer.
#include "platform/audio/alsa/alsa_device.h"

namespace rodev {

void quiet_alsa_errors() {}

Result<std::unique_ptr<AudioDevice>> open_alsa_device(const std::string&) {
  return Failure{"built without ALSA"};
}

AlsaDeviceOpener alsa_device_opener() {
  return open_alsa_device;
}

std::unique_ptr<AudioDriver> open_alsa_driver(const std::string&) {
  return nullptr;
}

bool alsa_built_in() {
  return false;
}

}  // namespace rodev
