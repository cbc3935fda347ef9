// Any text as tunes: read into elements, then played one after another on the simulated
// platform, the settings carrying over from tune to tune.
//
// Input: tunes separated by '|' bytes. Each tune is read once on its own to learn its elements,
// then handed to the player. Rules: every element lasts at least one tick and sounds a pitch
// the notation can make (or nothing); the settings stay within their ranges; a tune makes at
// most two elements per character; the queue never holds more than its capacity; play_music
// always returns, with at most its last note (and the gaps around it) still queued; and the
// whole run sounds exactly as long as its elements, give or take a tick at each start and stop.
// Tunes past a budget of ticks are only read, so that one input never runs for long.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "platform/sim/sim_platform.h"
#include "platform/time_units.h"
#include "sound/music_reader.h"
#include "sound/music_timing.h"
#include "sound/tune_player.h"

namespace {

using rodev::fuzzing::require;

constexpr std::int64_t tick_budget = 20000;

// Collects what a tune is made of, checking each element as it comes.
class ElementTally final : public rodev::ElementSink {
 public:
  void append(const rodev::SoundElement& element) override {
    require(element.ticks >= 1, "every element lasts at least one tick");
    if (element.kind == rodev::ElementKind::gap_element) {
      require(element.frequency_hz == 0, "a gap is silent");
    } else if (element.frequency_hz != 0) {
      require(element.frequency_hz >= rodev::note_frequency(0, 0) &&
                  element.frequency_hz <= rodev::note_frequency(6, 11),
              "a note sounds a pitch of octaves 0..6");
    }
    ticks += element.ticks;
    ++count;
    frequencies.insert(element.frequency_hz);
  }
  std::int64_t ticks = 0;
  std::size_t count = 0;
  std::set<unsigned> frequencies{0};
};

void check_settings(const rodev::MusicSettings& settings) {
  require(settings.tempo >= 32 && settings.tempo <= 255, "tempo 32..255");
  require(settings.note_length >= 1 && settings.note_length <= 64, "note length 1..64");
  require(settings.octave >= 0 && settings.octave <= 6, "octave 0..6");
}

std::vector<std::string_view> split_tunes(std::string_view text) {
  std::vector<std::string_view> tunes;
  for (;;) {
    const std::size_t bar = text.find('|');
    tunes.push_back(text.substr(0, bar));
    if (bar == std::string_view::npos) return tunes;
    text.remove_prefix(bar + 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  rodev::SimWorld world(0);
  rodev::SimTerminal terminal(world);
  rodev::SimAudio audio(world);
  rodev::KeyBuffer keys;
  rodev::TunePlayer player(terminal, audio, keys);
  world.on_idle = [&player](rodev::SimWorld&) {
    const rodev::QueueCounters counters = player.counters();
    require(counters.queued <= rodev::SoundQueue::capacity, "the queue stays within its capacity");
    require(counters.waiting_notes <= counters.queued, "waiting notes are queued elements");
  };
  world.end_at_pit((tick_budget + 4096) * rodev::player_tick_pit);
  ElementTally played;
  std::size_t plays = 0;
  try {
    for (std::string_view tune : split_tunes({reinterpret_cast<const char*>(data), size})) {
      rodev::MusicSettings settings = player.settings();
      ElementTally tune_elements;
      rodev::read_music(tune, settings, tune_elements);
      check_settings(settings);
      require(tune_elements.count <= 2 * tune.size(), "at most two elements per character");
      if (played.ticks + tune_elements.ticks > tick_budget) continue;
      player.play_music(tune);
      ++plays;
      played.ticks += tune_elements.ticks;
      played.frequencies.insert(tune_elements.frequencies.begin(), tune_elements.frequencies.end());
      const rodev::QueueCounters counters = player.counters();
      require(counters.waiting_notes <= 1 && counters.queued <= 3,
              "play_music leaves at most the last note queued");
      require(player.settings().tempo == settings.tempo &&
                  player.settings().note_length == settings.note_length &&
                  player.settings().octave == settings.octave &&
                  player.settings().articulation == settings.articulation,
              "the player's settings are those the tune left");
    }
    // Lets the last tune's tail play out.
    terminal.wait(
        rodev::WaitRequest{std::nullopt, false, [&player] { return !player.counters().running; }},
        keys);
  } catch (const rodev::SimulationEnded&) {
    require(false, "play_music returns and the player stops");
  }
  const std::int64_t elapsed = world.now_pit() / rodev::player_tick_pit;
  require(elapsed >= played.ticks, "every element sounds its whole length");
  require(elapsed <= played.ticks + 2 * static_cast<std::int64_t>(plays) + 2,
          "the player never idles with something queued");
  for (const rodev::ToneChange& change : world.tone_changes()) {
    require(played.frequencies.count(change.frequency_hz) == 1, "only the tunes' pitches sound");
  }
  return 0;
}
