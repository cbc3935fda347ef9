// Described keys: by name where the name tells the key, else by the bytes.
#include "platform/keys/described_keys.h"

#include <vector>

namespace rodev {

KeyDecision decode_described_key(std::string_view name, std::string_view sequence) {
  if (std::optional<KeyDecision> named = key_of_name(name)) return *named;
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
