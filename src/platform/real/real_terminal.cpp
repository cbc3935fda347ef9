// The real terminal: the terminal library for output and keys, poll() for every wait.
#define NCURSES_WIDECHAR 1
#include "platform/real/real_terminal.h"

#include <langinfo.h>
#include <ncurses.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <term.h>
// The terminfo header names two capabilities as macros that clash with ordinary words.
#undef lines
#undef columns
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>
#include <string_view>

#include "platform/real/colour_support.h"
#include "platform/real/key_decoder.h"
#include "platform/real/monotonic_clock.h"
#include "platform/real/quiet_stderr.h"
#include "platform/real/screen_renderer.h"
#include "platform/real/signal_pipe.h"
#include "platform/real/terminal_requirements.h"

namespace rodev {
namespace {

// Milliseconds the library waits for the rest of a key sequence before taking a lone Escape.
constexpr int escape_delay_ms = 25;

// Exit status of a program whose terminal went away under it.
constexpr int terminal_gone_status = 1;

// The terminfo string `name`, writable, or null when the terminal lacks it.
char* terminal_string(const char* name) {
  char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return nullptr;
  return value;
}

// Facts about stdin, stdout and TERM; the terminal description is read only when those pass.
TerminalFacts gather_terminal_facts() {
  TerminalFacts facts;
  facts.input_is_terminal = isatty(STDIN_FILENO) == 1;
  facts.output_is_terminal = isatty(STDOUT_FILENO) == 1;
  facts.term = std::getenv("TERM");
  if (!terminal_description_needed(facts)) return facts;
  int status = 0;
  if (setupterm(facts.term, STDOUT_FILENO, &status) != OK) {
    facts.description_status = status;
    return facts;
  }
  facts.description_status = 1;
  facts.can_address_cursor = terminal_string("cup") != nullptr;
  facts.can_clear = terminal_string("clear") != nullptr || terminal_string("ed") != nullptr;
  del_curterm(cur_term);
  return facts;
}

// Keeps the drawing on the terminal's normal screen: the farewell must stay visible after the
// program ends, and the alternate screen would take it away with it.
void stay_on_normal_screen() {
  for (const char* name : {"smcup", "rmcup"}) {
    if (char* value = terminal_string(name)) value[0] = '\0';
  }
}

// Whether the locale's character set is UTF-8, so code page 437 glyphs can be written.
bool locale_is_utf8() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr && (std::string_view(codeset) == "UTF-8" || std::string_view(codeset) == "utf8");
}

// Program mode: raw keys (Ctrl+C and Ctrl+Z arrive as keys), no echo, keys decoded.
void enter_program_modes() {
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  typeahead(-1);
  set_escdelay(escape_delay_ms);
  def_prog_mode();
}

ColourSupport start_colours() {
  if (!has_colors() || start_color() != OK) return ColourSupport::none;
  return compute_colour_support(true, COLORS, COLOR_PAIRS);
}

// The Escape character (the terminal library's headers define `tab` and friends as macros,
// so the console's key names stay out of this file).
constexpr wint_t escape_code = 27;

class CursesTerminal final : public RealTerminal {
 public:
  CursesTerminal(std::unique_ptr<SignalPipe> signals, SCREEN* screen, ColourSupport support, bool unicode)
      : signals_(std::move(signals)), screen_(screen), renderer_(support, unicode), origin_ns_(monotonic_now_ns()) {}
  ~CursesTerminal() override;

  void attach_screen(const CellGrid& grid) override { grid_ = &grid; }
  std::int64_t monotonic_ns() override { return monotonic_now_ns(); }
  std::int64_t tick_origin_ns() override { return origin_ns_; }
  WakeReason wait(const WaitRequest& request, KeyBuffer& keys) override;
  void wake() override { signals_->wake(); }
  void beep() override { ::beep(); }
  void release() override;
  void reclaim() override;
  void set_suspend_hook(std::function<void()> hook) override { suspend_hook_ = std::move(hook); }

 private:
  void render();
  void handle_signals();
  void suspend();
  void follow_terminal_size();
  bool read_keys(KeyBuffer& keys);
  KeyDecision escape_or_alt_key();
  [[noreturn]] void terminal_gone();
  std::optional<timespec> timeout_until(std::optional<std::int64_t> deadline_ns) const;

  std::unique_ptr<SignalPipe> signals_;
  QuietStderr quiet_stderr_;
  SCREEN* screen_;
  ScreenRenderer renderer_;
  const CellGrid* grid_ = nullptr;
  std::int64_t origin_ns_;
  bool released_ = false;
  bool gone_ = false;
  std::function<void()> suspend_hook_;
};

CursesTerminal::~CursesTerminal() {
  if (!isendwin()) {
    renderer_.reset_cursor_shape();
    endwin();
  }
  delscreen(screen_);
}

void CursesTerminal::render() {
  if (grid_ != nullptr && !released_ && !gone_) renderer_.render(*grid_);
}

std::optional<timespec> CursesTerminal::timeout_until(std::optional<std::int64_t> deadline_ns) const {
  if (!deadline_ns) return std::nullopt;
  const std::int64_t left = *deadline_ns - monotonic_now_ns();
  if (left <= 0) return timespec{0, 0};
  return timespec_from_ns(left);
}

WakeReason CursesTerminal::wait(const WaitRequest& request, KeyBuffer& keys) {
  if (gone_) terminal_gone();
  render();
  for (;;) {
    if (request.condition && request.condition()) return WakeReason::condition;
    // The deadline is absolute: each wake-up measures what is left of it afresh.
    const std::optional<timespec> timeout = timeout_until(request.deadline_ns);
    if (timeout && timeout->tv_sec == 0 && timeout->tv_nsec == 0) return WakeReason::deadline;
    pollfd watched[2] = {{STDIN_FILENO, POLLIN, 0}, {signals_->read_fd(), POLLIN, 0}};
    const int ready = ppoll(watched, 2, timeout ? &*timeout : nullptr, nullptr);
    if (ready < 0) {
      if (errno == EINTR) continue;
      terminal_gone();
    }
    if (watched[1].revents != 0) handle_signals();
    const short input = watched[0].revents;
    if ((input & (POLLERR | POLLHUP | POLLNVAL)) != 0) terminal_gone();
    if ((input & POLLIN) != 0 && read_keys(keys) && request.wake_on_key) return WakeReason::key;
  }
}

bool CursesTerminal::read_keys(KeyBuffer& keys) {
  // In raw mode the terminal is readable with nothing in it only after a hang-up.
  int waiting = 0;
  if (ioctl(STDIN_FILENO, FIONREAD, &waiting) != 0 || waiting <= 0) terminal_gone();
  bool arrived = false;
  wint_t value = 0;
  for (int status; (status = get_wch(&value)) != ERR;) {
    KeyDecision decision;
    if (status == KEY_CODE_YES) {
      const char* name = keyname(static_cast<int>(value));
      if (value == KEY_RESIZE) follow_terminal_size();
      decision = decode_key_name(name != nullptr ? name : "");
    } else if (value == escape_code) {
      decision = escape_or_alt_key();
    } else {
      decision = decode_character(static_cast<char32_t>(value));
    }
    if (decision.kind == KeyDecision::Kind::ignored) continue;
    arrived = true;
    if (decision.kind == KeyDecision::Kind::refused) {
      ::beep();
    } else {
      keys.push_back(std::move(decision.text));
    }
  }
  return arrived;
}

// Alt with a key comes as Escape and the key at once (the library has already taken the
// Escape sequences it knows); an Escape with nothing right behind it is Escape.
KeyDecision CursesTerminal::escape_or_alt_key() {
  wint_t next = 0;
  const int status = get_wch(&next);
  const bool letter = (next >= 'a' && next <= 'z') || (next >= 'A' && next <= 'Z');
  if (status == OK && letter) return decode_alt_character(static_cast<char32_t>(next));
  if (status == KEY_CODE_YES) ungetch(static_cast<int>(next));
  if (status == OK) unget_wch(next);
  return decode_character(escape_code);
}

void CursesTerminal::handle_signals() {
  bool repaint = false;
  for (int signal_number : signals_->take_pending()) {
    switch (signal_number) {
      case SIGTERM:
      case SIGINT:
      case SIGHUP:
        throw ProgramEnding{128 + signal_number, {}};
      case SIGTSTP:
        suspend();
        repaint = true;
        break;
      case SIGCONT:
        // Whoever had the terminal meanwhile may have changed its modes and its contents.
        reset_prog_mode();
        renderer_.invalidate();
        repaint = true;
        break;
      case SIGWINCH:
        follow_terminal_size();
        repaint = true;
        break;
      default:
        break;
    }
  }
  if (repaint) render();
}

void CursesTerminal::suspend() {
  if (suspend_hook_) suspend_hook_();
  renderer_.reset_cursor_shape();
  endwin();
  signals_->stop_process();
  // Continued: the next refresh takes the program modes again; the size may have changed.
  follow_terminal_size();
  renderer_.invalidate();
}

void CursesTerminal::follow_terminal_size() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    if (size.ws_row != LINES || size.ws_col != COLS) resizeterm(size.ws_row, size.ws_col);
  }
  renderer_.invalidate();
}

void CursesTerminal::terminal_gone() {
  gone_ = true;
  throw ProgramEnding{terminal_gone_status, "the terminal was closed"};
}

void CursesTerminal::release() {
  if (released_) return;
  render();
  renderer_.reset_cursor_shape();
  endwin();
  quiet_stderr_.restore();
  released_ = true;
  // endwin leaves the cursor on the bottom line; the shell's output belongs where the console's
  // cursor is, under the notice.
  if (grid_ != nullptr && LINES >= CellGrid::rows && COLS >= CellGrid::columns) {
    const int top = (LINES - CellGrid::rows) / 2;
    const int left = (COLS - CellGrid::columns) / 2;
    if (const char* move = terminal_string("cup")) {
      const char* sequence = tiparm(move, top + grid_->cursor_row - 1, left + grid_->cursor_column - 1);
      if (sequence != nullptr) [[maybe_unused]] const ssize_t written = ::write(STDOUT_FILENO, sequence, std::strlen(sequence));
    }
  }
}

void CursesTerminal::reclaim() {
  if (!released_) return;
  released_ = false;
  quiet_stderr_.silence();
  // Ctrl+C and Ctrl+Z typed in the shell reached this process too; they were meant for the shell.
  signals_->forget(SIGINT);
  signals_->forget(SIGTSTP);
  reset_prog_mode();
  follow_terminal_size();
  render();
}

}  // namespace

std::unique_ptr<RealTerminal> open_real_terminal(std::string& error) {
  std::setlocale(LC_ALL, "");
  const TerminalFacts facts = gather_terminal_facts();
  if (const auto refusal = terminal_refusal(facts)) {
    error = *refusal;
    return nullptr;
  }
  // The handlers go in first: the library installs its own only where none is set, and its
  // own would end the program from inside a signal handler.
  auto signals = std::make_unique<SignalPipe>();
  if (!signals->ready()) {
    error = std::string("cannot make a pipe for signals: ") + std::strerror(errno);
    return nullptr;
  }
  SCREEN* screen = newterm(nullptr, stdout, stdin);
  if (screen == nullptr) {
    error = std::string("cannot use the terminal TERM=") + facts.term;
    return nullptr;
  }
  set_term(screen);
  stay_on_normal_screen();
  enter_program_modes();
  const ColourSupport support = start_colours();
  curs_set(0);
  return std::make_unique<CursesTerminal>(std::move(signals), screen, support, locale_is_utf8());
}

}  // namespace rodev
