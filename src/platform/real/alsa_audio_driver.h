// The ALSA device: the player's ticks paced by the sound card itself.
//
// A thread of its own renders the square wave period by period (SquareWave) and writes it to
// an ALSA playback stream, so the ticks run exactly as the samples are consumed. The stream is
// opened when the player first starts, kept open while sound keeps coming (the tick of every
// second), and closed, after draining, once the player has been idle for a few seconds, so an
// idle clock holds no device and costs nothing; meanwhile the thread sleeps on a condition
// variable. If the stream cannot be opened, or fails for good while playing, the device tells
// its owner and stops (audio_device.h). ALSA never prints: its error handler is replaced
// before the first call.
#pragma once

#include <memory>
#include <string>

#include "platform/real/audio_device.h"

namespace rodev {

// The sample rate asked of the device (it may give another, which is then used).
inline constexpr unsigned alsa_requested_rate = 48000;

// The ALSA device `device_name`; the stream itself opens at the first start.
Result<std::unique_ptr<AudioDevice>> open_alsa_device(const std::string& device_name,
                                                      AudioDevice::FailureHandler failed);

// The ALSA device `device_name` behind the fail-over to the timer (audio_drivers.h), or
// nothing when this build has no ALSA.
std::unique_ptr<AudioDriver> open_alsa_driver(const std::string& device_name);

// Whether this build plays through ALSA at all.
bool alsa_built_in();

// Silences ALSA's own error printing for the rest of the run (idempotent).
void quiet_alsa_errors();

}  // namespace rodev
