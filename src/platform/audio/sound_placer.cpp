#include "platform/audio/sound_placer.h"

#include <algorithm>

#include "platform/time_units.h"

namespace rodev {

SoundPlacer::SoundPlacer(PlacedOutput& output, unsigned sample_rate)
    : output_(output), rate_(sample_rate), wave_(sample_rate) {}

std::int64_t SoundPlacer::tick_sample(std::int64_t tick) const {
  const wide_int scaled = static_cast<wide_int>(tick) * player_tick_pit * rate_;
  return static_cast<std::int64_t>((scaled + pit_hz - 1) / pit_hz);
}

std::int64_t SoundPlacer::samples_ns(std::int64_t samples) const {
  return samples * nanoseconds_per_second / rate_;
}

void SoundPlacer::run_started(const TickedPlayer& player, std::int64_t now_ns) {
  run_origin_ns_ = now_ns;
  planned_serial_ = player.next_serial();
  planned_end_tick_ = 1;
  place_waiting(player, now_ns);
}

void SoundPlacer::elements_queued(const TickedPlayer& player, std::int64_t now_ns) {
  place_waiting(player, now_ns);
}

void SoundPlacer::silence(const TickedPlayer& player, std::int64_t now_ns) {
  planned_serial_ = player.end_serial();
  if (output_ends_ns_ <= now_ns) return;
  output_ends_ns_ = 0;
  output_.flush();
}

// Placed right behind what the output still holds, or, when it has run dry, after the
// silence that puts the first element at its tick.
void SoundPlacer::place_waiting(const TickedPlayer& player, std::int64_t now_ns) {
  const std::int64_t first_tick = planned_end_tick_;
  std::vector<TickedPlayer::Element> elements;
  for (TickedPlayer::Element element; player.waiting_element(planned_serial_, element);) {
    elements.push_back(element);
    ++planned_serial_;
    planned_end_tick_ += element.ticks;
  }
  if (elements.empty()) return;
  std::int64_t lead = 0;
  std::int64_t late = 0;
  if (output_ends_ns_ <= now_ns) {
    // Counted in samples from the run's start, so a run placed at once keeps its first tick.
    const std::int64_t elapsed =
        ((now_ns - run_origin_ns_) * rate_ + nanoseconds_per_second / 2) / nanoseconds_per_second;
    lead = std::max<std::int64_t>(0, tick_sample(first_tick) - elapsed);
    // Sound more than a moment late would be heard out of time: what is past is left out and
    // the run goes on from where it is due now.
    late = std::max<std::int64_t>(0, elapsed - tick_sample(first_tick));
    if (late * nanoseconds_per_second <= longest_late_ns * rate_) late = 0;
    output_ends_ns_ = now_ns;
    wave_.render_tone(nullptr, 0, 0);  // after silence the generator starts a fresh cycle
  }
  const std::int64_t total = tick_sample(planned_end_tick_) - tick_sample(first_tick) + lead;
  samples_.assign(static_cast<std::size_t>(total), 0);
  std::int16_t* out = samples_.data() + lead;
  std::int64_t tick = first_tick;
  for (const TickedPlayer::Element& element : elements) {
    const std::int64_t count = tick_sample(tick + element.ticks) - tick_sample(tick);
    wave_.render_tone(out, static_cast<std::size_t>(count), element.frequency_hz);
    out += count;
    tick += element.ticks;
  }
  if (late >= total) return;
  if (!output_.write(samples_.data() + late, static_cast<std::size_t>(total - late))) {
    // The output dropped it, and what it held: the next sound goes at its own moment.
    output_ends_ns_ = 0;
    return;
  }
  output_ends_ns_ += samples_ns(total - late);
  placed_any_ = true;
}

}  // namespace rodev
