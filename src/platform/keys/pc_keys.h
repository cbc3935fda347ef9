// The keys of the PC keyboard that make no character, and the scan code each one gives alone
// and with Shift, Ctrl or Alt held.
//
// Terminals tell the modifiers of a key in a number (xterm's 1 + Shift 1 + Alt 2 + Ctrl 4, as
// in CSI 1;5A for Ctrl+Up) or by a name of their own; both come down to the three flags here.
// Where the PC gave a modified key a code of its own (Ctrl+Left, Alt+F4), that code is the
// key; where it did not, the key is the unmodified one's (Shift+Up is Up).
#pragma once

#include <string>

namespace rodev {

enum class PcKey {
  up,
  down,
  left,
  right,
  home,
  end,
  page_up,
  page_down,
  insert,
  del,
  keypad_centre,
  f1,
  f2,
  f3,
  f4,
  f5,
  f6,
  f7,
  f8,
  f9,
  f10,
  f11,
  f12,
  tab,
  enter,
  backspace,
};

struct Modifiers {
  bool shift = false;
  bool alt = false;
  bool ctrl = false;
};

// The modifiers of xterm's modifier parameter (2 Shift, 3 Alt, 5 Ctrl, ... ; 1 or less: none).
Modifiers modifiers_from_parameter(int parameter);

// The key text of `key` with `modifiers`: its character for Tab, Enter and Backspace alone,
// otherwise code 0 and the scan code. Ctrl counts before Alt, Alt before Shift.
std::string pc_key_text(PcKey key, Modifiers modifiers);

}  // namespace rodev
