// The terminal the clock runs in: the cell model shown through the terminal library, keys
// read from it, and the waits of the program's thread.
//
// A RealTerminal owns the terminal while it exists: raw keys, no echo, the cursor as the model
// says. Every way out gives the terminal back as it was (modes, cursor shown, its own colours):
// the destructor, and signals and a vanished terminal, which surface as ProgramEnding from a
// wait so that the stack unwinds to the destructor. It draws on the terminal's normal screen
// only, and shows a notice instead of the face on a terminal smaller than 80x24, where Escape
// surfaces as QuitRequested. Only the program's thread calls it, except for `wake`.
#pragma once

#include <functional>
#include <memory>

#include "platform/os/signal_pipe.h"
#include "platform/result.h"
#include "platform/terminal.h"

namespace rodev {

class RealTerminal : public Terminal {
 public:
  ~RealTerminal() override = default;

  // Called just before the process stops on SIGTSTP, so that a sounding tone can be stopped.
  virtual void set_suspend_hook(std::function<void()> hook) = 0;

  // Whether `beep` and a refused key ring the bell; with sound off the clock makes no sound.
  virtual void set_beeps(bool ring) = 0;

  // Asks for one ring of the terminal's bell. Safe from any thread: the program's thread
  // rings it, as the terminal's one writer, in its wait (at once when it is waiting).
  virtual void ring_bell_soon() = 0;

  // The signals that reach the program, for a wait of its own while the terminal is handed
  // away (the shell's).
  virtual SignalPipe& signal_pipe() = 0;
};

// Takes the terminal of stdin and stdout, first waiting, writing nothing, until the clock's
// process group is in its foreground (a signal that ends the program meanwhile surfaces as
// ProgramEnding). Fails, with a one-line reason, when they are not a terminal or TERM names
// none that can show a full screen; nothing has been drawn then.
Result<std::unique_ptr<RealTerminal>> open_real_terminal();

}  // namespace rodev
