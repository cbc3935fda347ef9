// Code page 437: the 256 glyphs of the PC text screen as Unicode code points.
//
// Every cell of the screen model holds one of these 8-bit codes. Codes 32 to 126 are ASCII;
// codes 0 to 31 and 127 show as the PC's pictographs (27 as an arrow pointing left), codes 128
// to 255 as the accented letters, box-drawing pieces, blocks and symbols of the PC character
// set. The table is one-to-one, so a typed character can be turned back into its code.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace rodev {

// The Unicode code point that shows code `code`.
char32_t cp437_to_unicode(std::uint8_t code);

// The code that shows `point`, if code page 437 has it.
std::optional<std::uint8_t> cp437_from_unicode(char32_t point);

// `point` as UTF-8 bytes.
std::string utf8_encode(char32_t point);

}  // namespace rodev
