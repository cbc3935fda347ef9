// Taking the terminal: checks that it can show a full screen, the library's screen, the
// program's modes and colours; and giving it back as it was.
#include <langinfo.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/os/foreground_wait.h"
#include "platform/os/monotonic_clock.h"
#include "platform/printable_text.h"
#include "platform/terminal/colour_support.h"
#include "platform/terminal/curses_terminal.h"
#include "platform/terminal/terminal_requirements.h"

namespace rodev {
namespace {

// Milliseconds the library waits for the rest of a key sequence before taking a lone Escape.
constexpr int escape_delay_ms = 25;

// Facts about stdin, stdout and TERM; the terminal description is read only when those pass.
TerminalFacts gather_terminal_facts() {
  TerminalFacts facts;
  facts.input_is_terminal = isatty(STDIN_FILENO) == 1;
  facts.output_is_terminal = isatty(STDOUT_FILENO) == 1;
  facts.term = std::getenv("TERM");
  if (!terminal_description_needed(facts)) return facts;
  int status = 0;
  if (setupterm(facts.term, STDOUT_FILENO, &status) != OK) {
    // A hard-copy description is refused but stays loaded.
    if (cur_term != nullptr) del_curterm(cur_term);
    facts.description_status = status;
    return facts;
  }
  facts.description_status = 1;
  facts.can_address_cursor = terminal_string("cup") != nullptr;
  facts.can_clear = terminal_string("clear") != nullptr || terminal_string("ed") != nullptr;
  del_curterm(cur_term);
  return facts;
}

// Whether the locale's character set is UTF-8, so code page 437 glyphs can be written.
bool locale_is_utf8() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr &&
         (std::string_view(codeset) == "UTF-8" || std::string_view(codeset) == "utf8");
}

// Program mode: raw keys (Ctrl+C and Ctrl+Z arrive as keys), no echo, keys decoded.
void enter_program_modes() {
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  // The library sends the description's keypad string (smkx) with this, and the one that gives
  // the keypad back (rmkx) whenever it hands the terminal over. The description's key strings
  // are what the terminal sends in that mode: without it st sends ESC [P for Delete, ESC [4h
  // for Insert and ESC [J for Ctrl+End, strings its description does not know.
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  typeahead(-1);
  set_escdelay(escape_delay_ms);
  def_prog_mode();
}

}  // namespace

// Keeps the drawing on the terminal's normal screen: the farewell must stay visible after the
// program ends, and the alternate screen would take it away with it, and with it everything
// typed after the clock (the next full-screen program would find the terminal still there).
// The library queues the switch while it takes the terminal, before anything could stop it.
// Leaving the library at once writes that queue out with the way back right behind it, in
// that order, ahead of any drawing, so the terminal never shows the other screen; a way back
// sent apart from the queue could reach the terminal first, and one that clears the screen it
// leaves would then clear the user's. With both strings blanked the library never switches
// again (after a stop or a shell it would send the first one anew). Leaving at once has a
// second use: until the library has been left once, it sends each cursor movement in a write
// of its own; afterwards a frame leaves in as few writes as its buffer allows.
// A terminal may keep the cursor's visibility per screen, so the cursor is hidden anew on the
// screen the clock draws on.
void stay_on_normal_screen() {
  endwin();
  for (const char* name : {"smcup", "rmcup"}) {
    if (char* value = terminal_string(name)) value[0] = '\0';
  }
  send_terminal_string(terminal_string("civis"));
}

// What a crash writes before it puts the modes back: the cursor shown in the user's own shape
// on the terminal's last line, the keypad given back, the attributes and colours reset, and
// that line ended, so that
// what the shell says about the crash lands under the face. Prepared at the start, it cannot
// know whether a line entry changed the shape, so it always names shape 0.
std::string crash_reset_text(int lines) {
  std::string text;
  if (const char* value = terminal_string("cnorm")) text += value;
  if (const char* value = user_cursor_shape()) text += value;
  for (const char* name : {"rmkx", "sgr0", "op"}) {
    if (const char* value = terminal_string(name)) text += value;
  }
  if (const char* move = terminal_string("cup"); move != nullptr && lines > 0) {
    if (const char* sequence = tiparm(move, lines - 1, 0)) text += sequence;
  }
  return without_padding(text) + "\r\n";
}

namespace {

// Colours are not even started when the user declined them, so that no colour string (not
// even the reset to the terminal's own pair) is sent.
ColourSupport start_colours() {
  if (colour_refused(std::getenv("NO_COLOR"))) return ColourSupport::none;
  if (!has_colors() || start_color() != OK) return ColourSupport::none;
  // Pair 0, used by the notice for a small terminal, is then the terminal's own colours.
  use_default_colors();
  return compute_colour_support(true, COLORS, COLOR_PAIRS);
}

}  // namespace

CursesTerminal::CursesTerminal(std::unique_ptr<SignalPipe> signals,
                               std::unique_ptr<CrashRestore> crash_restore,
                               std::unique_ptr<BlockingDescriptors> blocking, SCREEN* screen,
                               ColourSupport support, bool unicode)
    : signals_(std::move(signals)),
      crash_restore_(std::move(crash_restore)),
      blocking_(std::move(blocking)),
      screen_(screen),
      renderer_(support, unicode),
      origin_ns_(monotonic_now_ns()),
      description_keys_(DescriptionKeys::of_current_screen()) {}

// The program's modes again after someone else had the terminal (a stop, the shell). The
// library puts the tty modes back but not the keypad, which it gave back with them when it
// handed the terminal over.
void CursesTerminal::take_program_modes() {
  reset_prog_mode();
  keypad(stdscr, TRUE);
}

CursesTerminal::~CursesTerminal() {
  // A terminal taken away meanwhile is no longer this program's to write to.
  if (in_terminal_foreground(STDIN_FILENO)) {
    if (!isendwin()) {
      // A notice left behind would ask for a bigger terminal, and Escape, of a program gone.
      renderer_.erase_notice();
      renderer_.reset_cursor_shape();
      endwin();
    } else if (!released_) {
      // Ended before anything was drawn: the library was left at the start, the program's
      // modes taken after that.
      reset_shell_mode();
      send_terminal_string(terminal_string("cnorm"));
    }
  }
  delscreen(screen_);
}

std::int64_t CursesTerminal::monotonic_ns() {
  return monotonic_now_ns();
}

Result<std::unique_ptr<RealTerminal>> open_real_terminal() {
  std::setlocale(LC_ALL, "");
  const TerminalFacts facts = gather_terminal_facts();
  if (auto refusal = terminal_refusal(facts)) return Failure{std::move(*refusal)};
  // The handlers go in first: the library installs its own only where none is set, and its
  // own would end the program from inside a signal handler.
  Result<std::unique_ptr<SignalPipe>> signals = SignalPipe::open();
  if (!signals) return Failure{signals.reason()};
  wait_for_foreground(STDIN_FILENO, *signals.value());
  // The modes are recorded before the library changes them.
  auto crash_restore = std::make_unique<CrashRestore>(STDIN_FILENO);
  auto blocking = std::make_unique<BlockingDescriptors>(
      std::initializer_list<int>{STDIN_FILENO, STDOUT_FILENO});
  SCREEN* screen = newterm(nullptr, stdout, stdin);
  if (screen == nullptr)
    return Failure{"cannot use the terminal TERM=" + printable_text(facts.term)};
  set_term(screen);
  crash_restore->set_reset_text(crash_reset_text(LINES));
  stay_on_normal_screen();
  enter_program_modes();
  const ColourSupport support = start_colours();
  return std::unique_ptr<RealTerminal>(
      std::make_unique<CursesTerminal>(std::move(signals.value()), std::move(crash_restore),
                                       std::move(blocking), screen, support, locale_is_utf8()));
}

}  // namespace rodev
