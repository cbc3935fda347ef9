// Giving the terminal back when the program crashes.
//
// A crash (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS) can strike anywhere,
// also inside the terminal library, so its handler does only what is safe in a signal
// handler: it writes a short prepared text that shows the cursor and resets the colours, puts
// back the terminal modes and the open file's flags (O_NONBLOCK) found at start, and then lets the
// signal take its previous action (the default one, or a sanitizer's), so the program still dies of
// it. It runs on a stack of its own, so that a stack overflow reaches it too. Nothing is done to a
// terminal whose foreground belongs to another group (the shell's, or after a `bg`).
#pragma once

#include <string_view>

namespace rodev {

class CrashRestore {
 public:
  // Records the modes of the terminal `fd` and its file flags as they are now, before the program
  // changes them, and installs the handlers.
  explicit CrashRestore(int fd);
  // Puts the previous handlers back.
  ~CrashRestore();
  CrashRestore(const CrashRestore&) = delete;
  CrashRestore& operator=(const CrashRestore&) = delete;

  // The text written before the modes go back; cut at 255 bytes.
  void set_reset_text(std::string_view text);
};

}  // namespace rodev
