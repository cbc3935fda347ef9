// The music notation read into queue elements: pitches, lengths, settings that carry over,
// and texts outside the notation that must be read safely.
#include "sound/music_reader.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "sound/music_timing.h"

namespace rodev {
namespace {

struct Collected final : ElementSink {
  void append(const SoundElement& element) override { elements.push_back(element); }
  std::vector<unsigned> note_frequencies() const {
    std::vector<unsigned> out;
    for (const auto& e : elements) {
      if (e.kind == ElementKind::note_element) out.push_back(e.frequency_hz);
    }
    return out;
  }
  std::vector<SoundElement> elements;
};

Collected read(std::string_view text, MusicSettings& settings) {
  Collected sink;
  read_music(text, settings, sink);
  return sink;
}

// The natural notes of octaves 2 to 4, as the letters play them.
TEST(Pitch, NaturalNotesOfTheOctavesPlayed) {
  const std::vector<std::pair<int, std::vector<unsigned>>> octaves = {
      {2, {262, 294, 330, 349, 392, 440, 494}},
      {3, {523, 587, 659, 699, 784, 880, 988}},
      {4, {1047, 1175, 1319, 1397, 1568, 1760, 1976}},
  };
  for (const auto& [octave, expected] : octaves) {
    MusicSettings settings;
    const Collected sink = read("o" + std::to_string(octave) + "cdefgab", settings);
    EXPECT_EQ(sink.note_frequencies(), expected) << "octave " << octave;
  }
}

// Octave 6 is the table itself; octave 0 is it halved six times, halves going up.
TEST(Pitch, EndsOfTheRange) {
  for (int s = 0; s < 12; ++s) {
    EXPECT_EQ(note_frequency(6, s), top_octave_hz[static_cast<std::size_t>(s)]);
    const double exact = top_octave_hz[static_cast<std::size_t>(s)] / 64.0;
    EXPECT_EQ(note_frequency(0, s), static_cast<int>(exact + 0.5));
  }
}

// Numbered notes count semitones from the c of octave 0; n0 is a rest.
TEST(Pitch, NumberedNotes) {
  MusicSettings settings;
  const Collected sink = read("n1 n10 n37 n46 n84 n0 n85", settings);
  const std::vector<unsigned> expected = {65, 110, 523, 880, 7902, 0};
  EXPECT_EQ(sink.note_frequencies(), expected);
}

struct LengthCase {
  int length;
  int tone_ticks;
  int gap_ticks;
  int rest_ticks;
};

// A note is a tone of 7/8 and a gap of 1/8 of its span; a rest is the whole span, no gap.
TEST(Duration, NotesAndRestsAtTempo120) {
  const std::vector<LengthCase> cases = {{3, 348, 49, 399}, {4, 262, 37, 300}, {32, 31, 4, 37}};
  for (const LengthCase& c : cases) {
    MusicSettings settings;
    const Collected sink = read("l" + std::to_string(c.length) + "cn0", settings);
    ASSERT_EQ(sink.elements.size(), 3u) << c.length;
    EXPECT_EQ(sink.elements[0].kind, ElementKind::note_element);
    EXPECT_EQ(sink.elements[0].ticks, c.tone_ticks);
    EXPECT_EQ(sink.elements[1].kind, ElementKind::gap_element);
    EXPECT_EQ(sink.elements[1].frequency_hz, 0);
    EXPECT_EQ(sink.elements[1].ticks, c.gap_ticks);
    EXPECT_EQ(sink.elements[2].kind, ElementKind::note_element);
    EXPECT_EQ(sink.elements[2].frequency_hz, 0);
    EXPECT_EQ(sink.elements[2].ticks, c.rest_ticks);
  }
}

// A span too short for a gap has none, and its tone lasts at least one unit.
TEST(Duration, ShortestNoteHasNoGap) {
  MusicSettings settings;
  const Collected sink = read("t255l64c", settings);
  // u = 96000 / (255 * 64) = 5: tone 4 units (6 ticks), no gap since 5/8 is 0.
  ASSERT_EQ(sink.elements.size(), 1u);
  EXPECT_EQ(sink.elements[0].ticks, units_to_ticks(4));
}

// What the commands leave in the settings that the next tune starts from.
TEST(Settings, CarryOverAndLimits) {
  struct Case {
    std::string_view text;
    int length;
    int octave;
  };
  const std::vector<Case> cases = {
      {"l32o3cl3<cn0", 3, 2}, {"o0<", 4, 0},          {"o0<<c", 4, 0},  {"o6>", 4, 6},
      {"L3 O3", 3, 3},        {"l0", 1, 4},           {"l99o9", 64, 6}, {"l o", 4, 4},
      {"l\t1\t6", 16, 4},     {"o99999999999", 4, 6},
  };
  for (const Case& c : cases) {
    MusicSettings settings;
    read(c.text, settings);
    EXPECT_EQ(settings.note_length, c.length) << c.text;
    EXPECT_EQ(settings.octave, c.octave) << c.text;
  }
}

// A tune that sets only its octave plays at the length the tune before it left.
TEST(Settings, NextTuneStartsFromThem) {
  MusicSettings settings;
  read("l3o3bagdn0", settings);
  const Collected sink = read("o4c", settings);
  ASSERT_FALSE(sink.elements.empty());
  EXPECT_EQ(sink.elements[0].frequency_hz, 1047);
  EXPECT_EQ(sink.elements[0].ticks, 348);
}

// Upper and lower case, blanks and tabs: the same tune.
TEST(Reading, CaseAndBlanksDoNotMatter) {
  MusicSettings a;
  MusicSettings b;
  const Collected plain = read("l3o3bagdn0", a);
  const Collected spaced = read(" L3 o 3\tB a G\td N 0 ", b);
  ASSERT_EQ(plain.elements.size(), spaced.elements.size());
  for (std::size_t i = 0; i < plain.elements.size(); ++i) {
    EXPECT_EQ(plain.elements[i].frequency_hz, spaced.elements[i].frequency_hz);
    EXPECT_EQ(plain.elements[i].ticks, spaced.elements[i].ticks);
  }
}

// The further commands: sharps and flats, a note's own length, dots, tempo, pauses.
TEST(Reading, FurtherCommands) {
  MusicSettings settings;
  const Collected sink = read("o3c#d-e+ c8 c. t60c p4 ml c ms c mn", settings);
  const std::vector<unsigned> expected = {554, 554, 699, 523, 523, 523, 0, 523, 523};
  EXPECT_EQ(sink.note_frequencies(), expected);
  EXPECT_EQ(settings.tempo, 60);
  EXPECT_EQ(settings.articulation, Articulation::normal);
  // c8 spans 100 units; c. 200 + 100; t60c 400 units; p4 at t60 a rest of 400 units.
  EXPECT_EQ(sink.elements[6].ticks, units_to_ticks(7 * 100 / 8));
  EXPECT_EQ(sink.elements[8].ticks, units_to_ticks(7 * 300 / 8));
  EXPECT_EQ(sink.elements[10].ticks, units_to_ticks(7 * 400 / 8));
  EXPECT_EQ(sink.elements[12].ticks, units_to_ticks(400));
  // Legato fills the span without a gap; staccato sounds three quarters.
  EXPECT_EQ(sink.elements[13].ticks, units_to_ticks(400));
  EXPECT_EQ(sink.elements[14].ticks, units_to_ticks(300));
  EXPECT_EQ(sink.elements[15].kind, ElementKind::gap_element);
  EXPECT_EQ(sink.elements[15].ticks, units_to_ticks(100));
}

// Any text at all reads without fault into elements the queue can hold.
TEST(Reading, ArbitraryTextIsSafe) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int trial = 0; trial < 2000; ++trial) {
    std::string text(static_cast<std::size_t>(trial % 97), '\0');
    for (char& c : text) c = static_cast<char>(byte(random));
    if (trial % 2 == 0) {
      // Favour the notation's own letters and digits, so the commands are exercised.
      const std::string alphabet = "abcdefglonmtp<>#+-.0123456789 \t";
      for (char& c : text) c = alphabet[static_cast<std::size_t>(byte(random)) % alphabet.size()];
    }
    MusicSettings settings;
    const Collected sink = read(text, settings);
    for (const SoundElement& e : sink.elements) {
      EXPECT_GE(e.ticks, 1) << text;
      EXPECT_LE(e.frequency_hz, 7902) << text;
    }
    EXPECT_GE(settings.note_length, 1);
    EXPECT_LE(settings.note_length, 64);
    EXPECT_GE(settings.octave, 0);
    EXPECT_LE(settings.octave, 6);
    EXPECT_GE(settings.tempo, 32);
    EXPECT_LE(settings.tempo, 255);
  }
}

// sound_tone's duration in system clock ticks turned into player ticks.
TEST(ToneDuration, RoundingAndLimits) {
  const std::vector<std::pair<float, int>> cases = {
      {0.1f, 3},    {0.5f, 16},  {0.01f, 0}, {0.0f, 0},        {-2.0f, 0},
      {0.0227f, 0}, {0.023f, 1}, {1.0f, 33}, {2978.0f, 65535}, {1e9f, 65535}};
  for (const auto& [duration, ticks] : cases) {
    EXPECT_EQ(tone_ticks_for_duration(duration), ticks) << duration;
  }
}

}  // namespace
}  // namespace rodev
