// What each key a terminal description names is, decided once when the terminal is taken.
//
// A description names a key by a capability (kcuu1, ka1, kLFT5, kel), and the terminal
// library hands the key over by its own name for it ("KEY_UP", "KEY_A1", "kLFT5",
// "KEY_EOL"). A name that says which PC key it is (the cursor and editing keys, the keypad,
// the function keys, the modified keys) is that key. Other names say only what a key is for:
// kel "clear to the end of the line", ked "to the end of the screen", kil1 "insert a line",
// and each terminal gives them to a key of its own choosing (st names its Ctrl+End ked,
// rxvt-unicode names its own kel). Those are read by the bytes the description gives them,
// as the terminals that send them mean those bytes (escape_sequences.h): ESC [ 1;5F is Ctrl+End
// as in xterm, ESC [ 8^ rxvt's Ctrl+End. So the key does what the same key does in xterm.
// The keypad's application-mode codes (SS3 p to y and the rest) are read by their bytes
// whatever the name: each is one key of the keypad on every terminal that sends it, while the
// names of the keypad's corners (ka1, kc3) are laid over it in more than one way (vt100 and
// PuTTY give ka1 to the keypad's 1, xterm to its 7). What neither says is a key the PC
// keyboard did not have.
#pragma once

#include <string_view>

#include "platform/keys/key_decoder.h"

namespace rodev {

// The key the library calls `name`, which the description sends as `sequence`.
KeyDecision decode_described_key(std::string_view name, std::string_view sequence);

}  // namespace rodev
