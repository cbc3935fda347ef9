// One entry of the sound queue: a timed tone or silence, in whole player ticks.
#pragma once

#include <cstdint>

#include "platform/audio_driver.h"

namespace rodev {

// note_element: the tone of a note, a rest or a tone of sound_tone (counted in waiting_notes);
// gap_element: the silent end of a note.
enum class ElementKind : std::uint8_t { note_element, gap_element };

struct SoundElement {
  ElementKind kind = ElementKind::note_element;
  std::uint16_t frequency_hz = 0;  // 0: silence
  std::uint16_t ticks = 0;         // player ticks, at least 1 for a queued element
  BellCue bell = BellCue::none;    // what the element's start rings, where the bell stands in
};

}  // namespace rodev
