// Described keys: by name where the name tells the key, else by the bytes; the keypad's own
// codes by their bytes always.
#include "platform/keys/described_keys.h"

#include <vector>

namespace rodev {

namespace {

// The keypad's application-mode codes: SS3 and one letter, the same key on every terminal
// that sends them.
bool is_keypad_code(std::string_view sequence) {
  static constexpr std::string_view keypad_finals = "pqrstuvwxynjklmoXM";
  return sequence.size() == 3 && sequence.starts_with("\x1bO") &&
         keypad_finals.find(sequence[2]) != std::string_view::npos;
}

}  // namespace

KeyDecision decode_described_key(std::string_view name, std::string_view sequence) {
  if (!is_keypad_code(sequence)) {
    if (std::optional<KeyDecision> named = key_of_name(name)) return *named;
  }
  std::vector<TerminalInput> bytes;
  for (const char c : sequence) bytes.push_back({static_cast<unsigned char>(c), {}});
  CharacterAssembler characters;
  const std::vector<KeyDecision> decided = decode_input(bytes, characters);
  // Bytes that make more than one key, or an unfinished character, tell no key.
  if (decided.size() != 1 || characters.started()) return unknown_key();
  const KeyDecision& only = decided.front();
  if (only.kind != KeyDecision::Kind::key || only == refused_key()) return unknown_key();
  return only;
}

}  // namespace rodev
