// Escaping and cutting outside text for messages.
#include "platform/printable_text.h"

namespace rodev {
namespace {

bool is_printable(unsigned char byte) {
  return byte >= 0x20 && byte < 0x7F;
}

}  // namespace

std::string printable_text(std::string_view text, std::size_t limit) {
  static constexpr char hex_digits[] = "0123456789abcdef";
  const bool cut = text.size() > limit;
  // The limit counts input bytes before escaping, so 64 bytes can become 64 * 4 + 3 = 259
  // characters.
  if (cut) text = text.substr(0, limit);
  std::string shown;
  shown.reserve(text.size() + 3);
  for (const char c : text) {
    // Unsigned, so that 0xE9 gives the digit indexes 14 and 9 below, not a negative one.
    const auto byte = static_cast<unsigned char>(c);
    // With the backslash escaped too, one in the result always begins an escape.
    if (is_printable(byte) && byte != '\\') {
      shown.push_back(c);
    } else {
      shown += "\\x";
      shown.push_back(hex_digits[byte >> 4]);
      shown.push_back(hex_digits[byte & 15]);
    }
  }
  if (cut) shown += "...";
  return shown;
}

bool is_printable_ascii(std::string_view text) {
  for (const char c : text) {
    if (!is_printable(static_cast<unsigned char>(c))) return false;
  }
  // Empty text also ends here.
  return true;
}

}  // namespace rodev
