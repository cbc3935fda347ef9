// Placing the sound of the queue ahead of the ticks, for a device that does not tick the
// player (the sound server device): the program's thread hands over each run's elements as
// they are queued, and the placer renders them into samples at their ticks.
//
// Time is the run's: tick k of a run started at instant T falls at T + k player ticks, and
// the first element starts at tick 1. A run's first elements go out at once, after the
// silence that puts them at their tick; elements queued while the run goes on follow what was
// placed before without a break, as the player takes them; elements queued more than
// `longest_late_ns` after their moment, when the output has run dry, are left out as far as
// they are past. `silence` drops whatever was placed and not yet heard.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/audio_driver.h"
#include "platform/square_wave.h"

namespace rodev {

// Where placed sound goes: the server's one playback stream.
class PlacedOutput {
 public:
  virtual ~PlacedOutput() = default;
  // Appends samples behind what the output holds; they sound as soon as all before them
  // have. False when it took none: it has failed, or it is too far behind to sound them on
  // time and has dropped what it held.
  virtual bool write(const std::int16_t* samples, std::size_t count) = 0;
  // Drops what the output holds and has not sounded yet.
  virtual void flush() = 0;
};

class SoundPlacer {
 public:
  static constexpr std::int64_t longest_late_ns = 100'000'000;

  SoundPlacer(PlacedOutput& output, unsigned sample_rate);

  // A run has started at `now_ns` with what `player` holds.
  void run_started(const TickedPlayer& player, std::int64_t now_ns);
  // Elements were queued behind the run's.
  void elements_queued(const TickedPlayer& player, std::int64_t now_ns);
  // The queue was emptied: nothing placed may sound any more.
  void silence(const TickedPlayer& player, std::int64_t now_ns);
  // Whether the output has been given any sound.
  bool placed_any() const { return placed_any_; }

 private:
  // The first sample at or after tick `tick` of a run.
  std::int64_t tick_sample(std::int64_t tick) const;
  std::int64_t samples_ns(std::int64_t samples) const;
  void place_waiting(const TickedPlayer& player, std::int64_t now_ns);

  PlacedOutput& output_;
  unsigned rate_;
  SquareWave wave_;
  std::vector<std::int16_t> samples_;
  std::int64_t run_origin_ns_ = 0;
  std::uint64_t planned_serial_ = 0;   // the next element to place
  std::int64_t planned_end_tick_ = 1;  // the tick of the run at which it starts
  std::int64_t output_ends_ns_ = 0;    // when what the output holds will have sounded
  bool placed_any_ = false;
};

}  // namespace rodev
