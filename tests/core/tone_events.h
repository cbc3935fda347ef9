// The simulated tone generator's record read back as the sounds a listener would name.
//
// The world records every change of the generator's frequency. A note starts at each change
// to a non-zero frequency (an onset); onsets are grouped by the frequencies they use: the four
// chime pitches make a chime, the high and low c make the hour strokes, the alarm's c and e make
// the alarm tune. A group ends at the first onset of another kind. Each onset carries the wall
// clock's instant, so the checks can say at which minute and second a sound began.
#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>

#include "platform/sim/sim_platform.h"
#include "platform/time_units.h"

namespace rodev::testing {

struct ToneOnset {
  std::int64_t pit = 0;
  std::int64_t wall_ns = 0;
  unsigned frequency_hz = 0;
};

enum class SoundKind { tick, minute_beep, chime, hour_strokes, alarm_tune, other };
enum class ChimeKind { unknown, quarter, half, three_quarter, hour };

struct SoundEvent {
  SoundKind kind = SoundKind::other;
  ToneOnset first;              // the group's first onset
  std::int64_t second_pit = 0;  // the group's second onset (0 if none)
  int notes = 0;                // onsets in the group (strokes: high c's only)
  ChimeKind chime = ChimeKind::unknown;
};

// The notes of each chime, in order (rests make no onset).
inline constexpr std::array<unsigned, 4> quarter_notes{988, 880, 784, 587};
inline constexpr std::array<unsigned, 8> half_notes{784, 988, 880, 587, 587, 880, 988, 784};
inline constexpr std::array<unsigned, 12> three_quarter_notes{988, 784, 880, 587, 587, 880,
                                                              988, 784, 988, 880, 784, 587};
inline constexpr std::array<unsigned, 16> hour_notes{784, 988, 880, 587, 587, 880, 988, 784,
                                                     988, 784, 880, 587, 587, 880, 988, 784};

// Groups onsets into sounds and hands each finished one to `sink`.
class SoundEvents {
 public:
  explicit SoundEvents(std::function<void(const SoundEvent&)> sink) : sink_(std::move(sink)) {}

  // Reads and clears the world's tone changes (call it at every render).
  void drain(SimWorld& world) {
    const std::int64_t wall_origin = world.realtime_ns() - pit_to_ns(world.now_pit());
    for (const ToneChange& change : world.tone_changes()) {
      if (change.frequency_hz != 0)
        onset({change.pit, wall_origin + pit_to_ns(change.pit), change.frequency_hz});
    }
    world.clear_tone_changes();
  }

  // Ends the group in progress (at the end of a run).
  void finish() {
    if (open_ != SoundKind::other) emit();
  }

 private:
  static SoundKind kind_of(unsigned hz) {
    switch (hz) {
      case 130: return SoundKind::tick;
      case 1010: return SoundKind::minute_beep;
      case 988:
      case 880:
      case 784:
      case 587: return SoundKind::chime;
      case 523:
      case 262: return SoundKind::hour_strokes;
      case 1047:
      case 1319: return SoundKind::alarm_tune;
      default: return SoundKind::other;
    }
  }

  void onset(const ToneOnset& tone) {
    const SoundKind kind = kind_of(tone.frequency_hz);
    if (open_ != SoundKind::other && kind != open_) emit();
    const bool grouped = kind == SoundKind::chime || kind == SoundKind::hour_strokes ||
                         kind == SoundKind::alarm_tune;
    if (!grouped) {
      SoundEvent single;
      single.kind = kind;
      single.first = tone;
      single.notes = 1;
      sink_(single);
      return;
    }
    if (open_ == SoundKind::other) {
      open_ = kind;
      group_ = SoundEvent{};
      group_.kind = kind;
      group_.first = tone;
    } else if (group_.second_pit == 0) {
      group_.second_pit = tone.pit;
    }
    if (kind == SoundKind::hour_strokes && tone.frequency_hz != 523) return;
    if (kind == SoundKind::chime && group_.notes < static_cast<int>(notes_.size())) {
      notes_[static_cast<std::size_t>(group_.notes)] = tone.frequency_hz;
    }
    ++group_.notes;
  }

  template <std::size_t n>
  bool notes_are(const std::array<unsigned, n>& expected) const {
    if (group_.notes != static_cast<int>(n)) return false;
    for (std::size_t i = 0; i < n; ++i) {
      if (notes_[i] != expected[i]) return false;
    }
    return true;
  }

  void emit() {
    if (open_ == SoundKind::chime) {
      group_.chime = notes_are(quarter_notes)         ? ChimeKind::quarter
                     : notes_are(half_notes)          ? ChimeKind::half
                     : notes_are(three_quarter_notes) ? ChimeKind::three_quarter
                     : notes_are(hour_notes)          ? ChimeKind::hour
                                                      : ChimeKind::unknown;
    }
    open_ = SoundKind::other;
    sink_(group_);
  }

  std::function<void(const SoundEvent&)> sink_;
  SoundKind open_ = SoundKind::other;  // `other`: no group in progress
  SoundEvent group_;
  std::array<unsigned, 20> notes_{};
};

// A wall-clock instant as the clock reads it: rounded to the nearest second, in the zone TZ.
struct LocalReading {
  std::int64_t epoch_second = 0;
  std::tm fields{};
  int hour() const { return fields.tm_hour; }
  int minute() const { return fields.tm_min; }
  int second() const { return fields.tm_sec; }
};

inline LocalReading read_local(std::int64_t wall_ns) {
  LocalReading reading;
  reading.epoch_second = (wall_ns + 500'000'000) / 1'000'000'000;
  const std::time_t t = static_cast<std::time_t>(reading.epoch_second);
  localtime_r(&t, &reading.fields);
  return reading;
}

// The reading of the clock that a rollover's beep or chime follows. The rollover reads the
// clock as its second wait ends, on a tick of the 18.2 Hz grid (the simulated grid starts at
// virtual time 0), and its sound starts at the next player tick. The sound belongs to the
// minute that reading turned to; a reading in second 59 (just before the turn) makes the next
// poll hand the same minute over again.
struct RolloverReading {
  LocalReading read;
  bool before_turn = false;
  LocalReading turned;               // the minute the sound belongs to
  std::int64_t start_delay_pit = 0;  // from the reading to the first note
};

inline RolloverReading rollover_reading(const SoundEvent& event) {
  RolloverReading r;
  const std::int64_t read_pit = event.first.pit - event.first.pit % system_clock_tick_pit;
  const std::int64_t read_ns = event.first.wall_ns - pit_to_ns(event.first.pit - read_pit);
  r.read = read_local(read_ns);
  r.before_turn = r.read.second() == 59;
  r.turned = read_local(read_ns + (r.before_turn ? 1'000'000'000 : 0));
  r.start_delay_pit = event.first.pit - read_pit;
  return r;
}

// The chime (or none) that belongs to the minute starting at local minute `minute`.
inline ChimeKind chime_for_minute(int minute) {
  switch (minute) {
    case 0: return ChimeKind::hour;
    case 15: return ChimeKind::quarter;
    case 30: return ChimeKind::half;
    case 45: return ChimeKind::three_quarter;
    default: return ChimeKind::unknown;
  }
}

}  // namespace rodev::testing
