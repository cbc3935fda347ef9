// Turning what the terminal sends into the console's key texts.
//
// The terminal library hands over, one at a time, the bytes the terminal sent and the keys it
// recognised from the terminal's description. What each recognised key is was decided once at
// start, from the library's name for it and the bytes the description gives it
// (described_keys.h). Everything read at one time is decoded together, because one key may
// span several bytes: a character of the locale's multibyte set, Alt with a key (Escape and
// the key at once), or a control sequence the description does not name
// (escape_sequences.h). A character becomes a one-character key text; a key without one code 0
// and its PC scan code (pc_keys.h). A character that code page 437 lacks, and bytes the locale
// cannot decode, are one refused key (keys::refused), and decoding goes on with the next byte;
// a byte or key that cuts a character short is itself decoded, as the start of the next key.
// Only a lone Escape is the Escape key.
#pragma once

#include <cwchar>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rodev {

struct KeyDecision {
  enum class Kind { key, ignored };
  Kind kind = Kind::ignored;
  std::string text;  // the key text, for Kind::key
  friend bool operator==(const KeyDecision&, const KeyDecision&) = default;
};

// One thing the terminal library read: a byte, or a key it recognised from the description.
struct TerminalInput {
  int byte = -1;      // 0 to 255; -1 for a recognised key
  KeyDecision named;  // what the recognised key is
  friend bool operator==(const TerminalInput&, const TerminalInput&) = default;
};

// Bytes to characters by the locale's character set (LC_CTYPE), keeping a character whose
// bytes are split over two reads.
class CharacterAssembler {
 public:
  // `invalid`: the byte was taken and makes no character. `cut_short`: the bytes taken before
  // make no character with this one; they are dropped, and this byte is not taken, so that it
  // can start the next key.
  enum class Status { incomplete, complete, invalid, cut_short };
  // Takes one byte; on `complete`, `point` holds the character.
  Status take(unsigned char byte, char32_t& point);
  // True while the bytes of a character are still coming.
  bool started() const { return started_; }
  // Drops the bytes of a character begun.
  void drop();

 private:
  std::mbstate_t state_{};
  bool started_ = false;
};

// A decision for the key text `text`.
KeyDecision key(std::string text);

// The decision for a key the PC keyboard did not have (keys::unknown).
KeyDecision unknown_key();

// The decision for a character the clock cannot show (keys::refused).
KeyDecision refused_key();

// The keys of everything read at one time, in order.
std::vector<KeyDecision> decode_input(const std::vector<TerminalInput>& input,
                                      CharacterAssembler& characters);

// The key text of a typed character.
KeyDecision decode_character(char32_t point);

// The key text of a key without a character, by its terminal library name; keys::unknown for
// a name that says nothing of a PC key.
KeyDecision decode_key_name(std::string_view name);

// The same, or nothing when the name says nothing of a PC key ("KEY_EOL", "KEY_HELP").
std::optional<KeyDecision> key_of_name(std::string_view name);

// The key text of Alt with a character: code 0 and the PC scan code of Alt with that key
// (Alt+X, Alt+1, Alt+Enter, Alt+Space), or keys::unknown for a character the PC keyboard had
// no key for; never the character itself, so Alt with a key is one key that types nothing.
KeyDecision decode_alt_character(char32_t point);

}  // namespace rodev
