// The audio device driver: the player's ticks paced by the sound card itself.
//
// A thread of its own renders the square wave period by period (SquareWave) and writes it to
// an ALSA playback stream, so the ticks run exactly as the samples are consumed. The stream is
// opened when the player first starts, kept open while sound keeps coming (the tick of every
// second), and closed, after draining, once the player has been idle for a few seconds, so an
// idle clock holds no device and costs nothing; meanwhile the thread sleeps on a condition
// variable. If the device cannot be opened, or fails for good while playing, the player goes
// on under the timer driver, silent and on time. ALSA never prints: its error handler is
// replaced before the first call.
#pragma once

#include <memory>
#include <string>

#include "platform/audio_driver.h"

namespace rodev {

// The sample rate asked of the device (it may give another, which is then used).
inline constexpr unsigned alsa_requested_rate = 48000;

// The driver playing on the ALSA device `device_name`, or nothing when this build has no ALSA.
std::unique_ptr<AudioDriver> open_alsa_driver(const std::string& device_name);

// Silences ALSA's own error printing for the rest of the run (idempotent).
void quiet_alsa_errors();

}  // namespace rodev
