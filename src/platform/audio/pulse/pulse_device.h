// The sound server's own protocol (libpulse's asynchronous API), for desktops where a server
// (PulseAudio, or PipeWire's PulseAudio service) owns the sound card.
#pragma once

#include <memory>

#include "platform/audio/audio_device.h"

namespace rodev {

// A device on the sound server that answers now, or why there is none (no server, or a build
// without libpulse).
Result<std::unique_ptr<AudioDevice>> open_pulse_device();

}  // namespace rodev
