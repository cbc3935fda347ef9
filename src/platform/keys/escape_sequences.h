// The keys that terminals send as control sequences: CSI (Escape, "[", parameters, a final
// byte) and SS3 (Escape, "O", a final byte), in the forms of xterm and its followers, with the
// modifiers they carry (CSI 1;5A is Ctrl+Up, CSI 15;2~ Shift+F5, CSI 13;3u Alt+Enter).
//
// The terminal library decodes the sequences its description names; these are the rest. A
// well-formed sequence that names no key the clock knows is one key all the same
// (keys::unknown), so that it neither quits the clock nor types its bytes into a line entry.
#pragma once

#include <string_view>

#include "platform/keys/key_decoder.h"

namespace rodev {

// The key of CSI `parameters` `final_byte` (parameters as sent, such as "1;5").
KeyDecision decode_csi(std::string_view parameters, char final_byte);

// The key of SS3 `parameters` `final_byte` (parameters are rare: a modifier digit).
KeyDecision decode_ss3(std::string_view parameters, char final_byte);

}  // namespace rodev
