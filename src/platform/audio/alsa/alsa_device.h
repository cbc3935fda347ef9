// The ALSA device, for machines with a sound card and no sound server.
//
// The program's thread places the sound of what is queued (SoundPlacer) when it is queued,
// and a writer thread hands it to an ALSA playback stream a period at a time. The stream
// starts with its first frame and runs dry between sounds, so each sound is heard as it is
// written, and a stop drops what the stream still holds. The stream is opened at the first
// sound, kept open while sound keeps coming (the tick of every second), and closed, after
// draining, once it has been silent for a few seconds, so an idle clock holds no device;
// meanwhile the thread sleeps. Only that thread calls into ALSA, and the program's thread
// waits for it a bounded time (half a second): a stream that cannot be opened, fails for
// good, or hangs in ALSA (its pulse plugin on a server that never answers) makes the device
// say it has failed (audio_device.h), and a writer stuck in ALSA is left behind when the
// device goes. ALSA never prints: its error handler is replaced
// before the first call.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/audio/audio_device.h"

namespace rodev {

// The sample rate asked of the device (it may give another, which is then used).
inline constexpr unsigned alsa_requested_rate = 48000;

// Opens ALSA devices by name, one at a time: while the writer of the last one it opened is
// still stuck in a call into ALSA (a sound server that never answers), it opens none and says
// `device_not_answering`, so a hung server costs one thread, however often the clock tries.
using AlsaDeviceOpener = std::function<Result<std::unique_ptr<AudioDevice>>(const std::string&)>;
AlsaDeviceOpener alsa_device_opener();

// The ALSA device `device_name`, from an opener of its own; the stream opens at the first start.
Result<std::unique_ptr<AudioDevice>> open_alsa_device(const std::string& device_name);

// The ALSA device `device_name` behind the fail-over to the timer (failover_driver.h), or
// nothing when this build has no ALSA.
std::unique_ptr<AudioDriver> open_alsa_driver(const std::string& device_name);

// Whether this build plays through ALSA at all.
bool alsa_built_in();

// Silences ALSA's own error printing for the rest of the run (idempotent).
void quiet_alsa_errors();

}  // namespace rodev
