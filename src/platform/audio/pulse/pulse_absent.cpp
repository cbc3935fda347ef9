// The sound server device of a build made without libpulse's headers.
#include "platform/audio/pulse/pulse_device.h"

namespace rodev {

Result<std::unique_ptr<AudioDevice>> open_pulse_device() {
  return Failure{"built without libpulse"};
}

}  // namespace rodev
