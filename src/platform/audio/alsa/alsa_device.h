// The ALSA device, for machines with a sound card and no sound server.
//
// The program's thread places the sound of what is queued (SoundPlacer) when it is queued,
// and a writer thread hands it to an ALSA playback stream a period at a time. The stream
// starts with its first frame and runs dry between sounds, so each sound is heard as it is
// written, and a stop drops what the stream still holds. The stream is opened at the first
// sound, kept open while sound keeps coming (the tick of every second), and closed, after
// draining, once it has been silent for a few seconds, so an idle clock holds no device;
// meanwhile the thread sleeps. A stream that cannot be opened, or fails for good, makes the
// device say it has failed (audio_device.h). ALSA never prints: its error handler is replaced
// before the first call.
#pragma once

#include <memory>
#include <string>

#include "platform/audio/audio_device.h"

namespace rodev {

// The sample rate asked of the device (it may give another, which is then used).
inline constexpr unsigned alsa_requested_rate = 48000;

// The ALSA device `device_name`; the stream itself opens at the first start.
Result<std::unique_ptr<AudioDevice>> open_alsa_device(const std::string& device_name);

// The ALSA device `device_name` behind the fail-over to the timer (failover_driver.h), or
// nothing when this build has no ALSA.
std::unique_ptr<AudioDriver> open_alsa_driver(const std::string& device_name);

// Whether this build plays through ALSA at all.
bool alsa_built_in();

// Silences ALSA's own error printing for the rest of the run (idempotent).
void quiet_alsa_errors();

}  // namespace rodev
