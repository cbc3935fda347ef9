#include "platform/real/pulse_audio_device.h"

namespace rodev {

Result<std::unique_ptr<AudioDevice>> open_pulse_device(AudioDevice::FailureHandler) {
  return Failure{"built without libpulse"};
}

}  // namespace rodev
