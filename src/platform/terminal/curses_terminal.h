// The real terminal as one object whose work is spread over files by job:
//   terminal_setup.cpp     taking the terminal and giving it back (open, destructor)
//   terminal_wait.cpp      the one blocking wait, on the keyboard and the signal pipe
//   terminal_keys.cpp      turning what the terminal sends into key texts
//   terminal_signals.cpp   what a signal or a new terminal size does
//   terminal_handover.cpp  handing the terminal to a program run in it, and taking it back
#pragma once

#include <atomic>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/keys/key_decoder.h"
#include "platform/os/crash_restore.h"
#include "platform/os/quiet_stderr.h"
#include "platform/os/signal_pipe.h"
#include "platform/terminal/blocking_descriptors.h"
#include "platform/terminal/description_keys.h"
#include "platform/terminal/real_terminal.h"
#include "platform/terminal/screen_renderer.h"
#include "platform/terminal/terminfo.h"

namespace rodev {

// What a crash writes to a terminal of `lines` lines before the modes go back.
std::string crash_reset_text(int lines);

// Right after the library's screen is made: takes the terminal back from the alternate screen
// the library switched to, for good, and hides the cursor on the normal one.
void stay_on_normal_screen();

class CursesTerminal final : public RealTerminal {
 public:
  CursesTerminal(std::unique_ptr<SignalPipe> signals, std::unique_ptr<CrashRestore> crash_restore,
                 std::unique_ptr<BlockingDescriptors> blocking, SCREEN* screen,
                 ColourSupport support, bool unicode);
  ~CursesTerminal() override;
  CursesTerminal(const CursesTerminal&) = delete;
  CursesTerminal& operator=(const CursesTerminal&) = delete;

  void attach_screen(const CellGrid& grid) override { grid_ = &grid; }
  std::int64_t monotonic_ns() override;
  std::int64_t tick_origin_ns() override { return origin_ns_; }
  void wait(const WaitRequest& request, KeyBuffer& keys) override;
  void wake() override { signals_->wake(); }
  void beep() override {
    if (beeps_) ::beep();
  }
  void set_beeps(bool ring) override { beeps_ = ring; }
  void release() override;
  void reclaim() override;
  void set_suspend_hook(std::function<void()> hook) override { suspend_hook_ = std::move(hook); }
  void ring_bell_soon() override;
  SignalPipe& signal_pipe() override { return *signals_; }

 private:
  void render();
  void ring_asked_bells();
  void regain_foreground();
  void take_program_modes();
  void take_quit_request(const WaitRequest& request);
  void handle_signals();
  void suspend();
  void follow_terminal_size();
  bool read_keys(KeyBuffer& keys);
  bool input_waiting() const;
  [[noreturn]] void terminal_gone();
  std::optional<timespec> timeout_until(std::optional<std::int64_t> deadline_ns) const;

  std::unique_ptr<SignalPipe> signals_;
  std::unique_ptr<CrashRestore> crash_restore_;
  std::unique_ptr<BlockingDescriptors> blocking_;  // released after the library's last write
  QuietStderr quiet_stderr_;
  SCREEN* screen_;
  ScreenRenderer renderer_;
  const CellGrid* grid_ = nullptr;
  std::int64_t origin_ns_;
  bool beeps_ = true;
  bool released_ = false;
  bool gone_ = false;
  bool quit_pending_ = false;    // Escape was pressed under the small terminal's notice
  bool quit_requested_ = false;  // and QuitRequested has been thrown for it
  std::function<void()> suspend_hook_;
  std::atomic<int> bells_asked_ = 0;
  CharacterAssembler characters_;  // a character's bytes may come in two reads
  bool input_held_ = false;        // the last read stopped for want of room in the buffer
  std::int64_t last_refusal_ns_ = INT64_MIN / 2;  // when a byte was last refused
  DescriptionKeys description_keys_;
};

}  // namespace rodev
