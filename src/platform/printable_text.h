// Text from outside the program (an environment variable, a device or terminal name) made fit
// to print in a one-line message on the user's terminal.
//
// Such text may hold anything: an escape sequence that would retitle the terminal or move its
// cursor, a newline that would break the message in two, or kilobytes of junk. Printable ASCII
// passes as it is; every other byte, and the backslash, is shown as \xNN; a text longer than
// the limit is cut there and "..." marks the cut.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace rodev {

// The bytes of `text` that a message may show as they are.
inline constexpr std::size_t printable_text_limit = 64;

// `text` escaped and cut to at most `limit` of its bytes.
std::string printable_text(std::string_view text, std::size_t limit = printable_text_limit);

// Whether every byte of `text` is printable ASCII (so printable_text would change nothing but
// its length).
bool is_printable_ascii(std::string_view text);

}  // namespace rodev
