#include "sound/music_reader.h"

#include <algorithm>
#include <optional>

#include "sound/music_timing.h"

namespace rodev {
namespace {

// Longest span in music units whose player ticks still fit in 16 bits.
constexpr int max_units = 43690;

// A cursor over the text that skips blanks and tabs wherever it looks.
class MusicCursor {
 public:
  explicit MusicCursor(std::string_view text) : text_(text) {}

  bool at_end() {
    skip_blanks();
    return position_ >= text_.size();
  }
  char peek() {
    skip_blanks();
    return position_ < text_.size() ? lower(text_[position_]) : '\0';
  }
  char take() {
    const char c = peek();
    if (position_ < text_.size()) ++position_;
    return c;
  }
  // A run of digits, saturated far above any range a command accepts; nothing without digits.
  std::optional<int> number() {
    if (!is_digit(peek())) return std::nullopt;
    int value = 0;
    while (is_digit(peek())) value = std::min(value * 10 + (take() - '0'), 100000);
    return value;
  }

 private:
  static bool is_digit(char c) { return c >= '0' && c <= '9'; }
  static char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  void skip_blanks() {
    while (position_ < text_.size() && (text_[position_] == ' ' || text_[position_] == '\t')) {
      ++position_;
    }
  }
  std::string_view text_;
  std::size_t position_ = 0;
};

// Queues a rest of `units` music units.
void queue_rest(ElementSink& sink, int units) {
  const int ticks = units_to_ticks(std::min(units, max_units));
  sink.append({ElementKind::note_element, 0, static_cast<std::uint16_t>(ticks)});
}

// Queues the tone and gap of a note of `frequency_hz` spanning `units`.
void queue_note(ElementSink& sink, const MusicSettings& settings, int frequency_hz, int units) {
  const NoteSplit split = split_note(std::min(units, max_units), settings.articulation);
  sink.append({ElementKind::note_element, static_cast<std::uint16_t>(frequency_hz),
               static_cast<std::uint16_t>(units_to_ticks(split.tone_units))});
  if (split.gap_units > 0) {
    sink.append(
        {ElementKind::gap_element, 0, static_cast<std::uint16_t>(units_to_ticks(split.gap_units))});
  }
}

// Frequency of the note `index` semitones above the c of octave 0, kept within octaves 0..6.
int indexed_frequency(int index) {
  index = std::clamp(index, 0, 7 * 12 - 1);
  return note_frequency(index / 12, index % 12);
}

// A note letter with what may follow it: sharp or flat, its own length, dots.
void read_letter_note(MusicCursor& cursor, char letter, MusicSettings& settings,
                      ElementSink& sink) {
  int index = settings.octave * 12 + letter_semitones[static_cast<std::size_t>(letter - 'a')];
  const char sign = cursor.peek();
  if (sign == '#' || sign == '+' || sign == '-') {
    index += sign == '-' ? -1 : 1;
    cursor.take();
  }
  int length = settings.note_length;
  if (const auto own = cursor.number()) length = std::clamp(*own, 1, 64);
  int units = note_units(settings.tempo, length);
  while (cursor.peek() == '.') {
    cursor.take();
    units = std::min(units + units / 2, max_units);
  }
  queue_note(sink, settings, indexed_frequency(index), units);
}

// The n command: a rest for 0, else a note by its number; out of range skips it.
void read_numbered_note(MusicCursor& cursor, MusicSettings& settings, ElementSink& sink) {
  const auto k = cursor.number();
  if (!k || *k > 84) return;
  const int units = note_units(settings.tempo, settings.note_length);
  if (*k == 0)
    queue_rest(sink, units);
  else
    queue_note(sink, settings, indexed_frequency(*k - 1), units);
}

// The m command's letter.
void read_articulation(MusicCursor& cursor, MusicSettings& settings) {
  const char mode = cursor.peek();
  if (mode == 'n')
    settings.articulation = Articulation::normal;
  else if (mode == 'l')
    settings.articulation = Articulation::legato;
  else if (mode == 's')
    settings.articulation = Articulation::staccato;
  else if (mode != 'f' && mode != 'b')
    return;
  cursor.take();
}

// Runs one command that starts with `command` (already taken).
void read_command(MusicCursor& cursor, char command, MusicSettings& settings, ElementSink& sink) {
  if (command >= 'a' && command <= 'g') return read_letter_note(cursor, command, settings, sink);
  switch (command) {
    case 'n': return read_numbered_note(cursor, settings, sink);
    case 'l':
      if (const auto n = cursor.number()) settings.note_length = std::clamp(*n, 1, 64);
      return;
    case 'o':
      if (const auto n = cursor.number()) settings.octave = std::clamp(*n, 0, 6);
      return;
    case 't':
      if (const auto n = cursor.number()) settings.tempo = std::clamp(*n, 32, 255);
      return;
    case 'p':
      if (const auto n = cursor.number()) {
        queue_rest(sink, note_units(settings.tempo, std::clamp(*n, 1, 64)));
      }
      return;
    case '<': settings.octave = std::max(settings.octave - 1, 0); return;
    case '>': settings.octave = std::min(settings.octave + 1, 6); return;
    case 'm': return read_articulation(cursor, settings);
    default: return;  // not a command of the notation: skipped
  }
}

}  // namespace

void read_music(std::string_view music, MusicSettings& settings, ElementSink& sink) {
  MusicCursor cursor(music);
  while (!cursor.at_end()) read_command(cursor, cursor.take(), settings, sink);
}

}  // namespace rodev
