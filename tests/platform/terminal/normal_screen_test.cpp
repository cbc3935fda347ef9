// Over every terminal description installed: what the clock's start writes leaves the terminal
// on its normal screen. The switch the library queues goes out first and the way back after
// it, never the other way round (a way back that clears, as many older descriptions have it,
// would then clear the user's screen and leave the terminal on the alternate one); no switch
// follows the way back, and the string that hides the cursor comes last.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/curses_terminal.h"

namespace rodev {
namespace {

// Standard output sent to a file for the object's lifetime; `text` reads what reached it.
class CapturedOutput {
 public:
  CapturedOutput() {
    std::fflush(stdout);
    saved_ = dup(STDOUT_FILENO);
    char name[] = "/tmp/rodev-normal-screen.XXXXXX";
    file_ = mkstemp(name);
    unlink(name);
    dup2(file_, STDOUT_FILENO);
  }
  ~CapturedOutput() {
    std::fflush(stdout);
    dup2(saved_, STDOUT_FILENO);
    close(saved_);
    close(file_);
  }
  CapturedOutput(const CapturedOutput&) = delete;
  CapturedOutput& operator=(const CapturedOutput&) = delete;

  std::string text() const {
    std::fflush(stdout);
    std::string result;
    char buffer[4096];
    for (off_t at = 0;;) {
      const ssize_t got = pread(file_, buffer, sizeof buffer, at);
      if (got <= 0) break;
      result.append(buffer, static_cast<std::size_t>(got));
      at += got;
    }
    return result;
  }

 private:
  int saved_ = -1;
  int file_ = -1;
};

// The names of the descriptions in the usual terminfo folders, each once.
std::set<std::string> installed_descriptions() {
  std::set<std::string> names;
  for (const char* folder : {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"}) {
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
      if (!it->is_directory()) names.insert(it->path().filename().string());
    }
  }
  return names;
}

struct Start {
  std::string written;
  std::string enter, leave, hide;  // the description's strings, without padding
};

// What the start writes on description `term`, or nothing when it has no alternate screen.
std::optional<Start> start_on(const std::string& term) {
  Start start;
  {
    int status = 0;
    // A description the library refuses (a generic or hard-copy terminal) is loaded all the
    // same and left current.
    if (setupterm(term.c_str(), STDERR_FILENO, &status) != OK) {
      if (cur_term != nullptr) del_curterm(cur_term);
      return std::nullopt;
    }
    const char* enter = terminal_string("smcup");
    const char* leave = terminal_string("rmcup");
    // Where both strings are the same, or the way back is empty, the pair sets a mode rather
    // than a screen.
    const bool switches = enter != nullptr && leave != nullptr && *enter != '\0' &&
                          *leave != '\0' && std::string_view(enter) != leave;
    if (switches) {
      start.enter = without_padding(enter);
      start.leave = without_padding(leave);
      if (const char* hide = terminal_string("civis")) start.hide = without_padding(hide);
    }
    del_curterm(cur_term);
    if (!switches) return std::nullopt;
  }
  const CapturedOutput output;
  FILE* input = std::fopen("/dev/null", "r");
  SCREEN* screen = newterm(term.c_str(), stdout, input);
  if (screen == nullptr) {
    std::fclose(input);
    return std::nullopt;
  }
  set_term(screen);
  stay_on_normal_screen();
  delscreen(screen);
  std::fclose(input);
  start.written = output.text();
  return start;
}

TEST(NormalScreen, TheWayBackFollowsTheSwitchOnEveryDescription) {
  std::vector<std::string> faults;
  int tried = 0;
  bool tried_one_that_clears = false;
  for (const std::string& term : installed_descriptions()) {
    const std::optional<Start> start = start_on(term);
    if (!start) continue;
    ++tried;
    if (start->leave.find("\x1b[2J") != std::string::npos) tried_one_that_clears = true;
    const std::string& written = start->written;
    const std::size_t enter = written.find(start->enter);
    const std::size_t leave = written.rfind(start->leave);
    if (enter == std::string::npos) {
      faults.push_back(term + ": the switch was never written");
    } else if (written.substr(0, enter).find(start->leave) != std::string::npos ||
               leave == std::string::npos || leave < enter + start->enter.size()) {
      faults.push_back(term + ": no way back after the switch, or one ahead of it: " +
                       ::testing::PrintToString(written));
    } else if (const std::string after = written.substr(leave + start->leave.size());
               after.find(start->enter) != std::string::npos || !after.ends_with(start->hide)) {
      faults.push_back(term + ": after the way back, " + ::testing::PrintToString(after));
    }
  }
  // The base descriptions alone (xterm, screen, tmux) have an alternate screen.
  EXPECT_GT(tried, 0);
  RecordProperty("descriptions", tried);
  if (std::filesystem::exists("/usr/share/terminfo/x/xterm-color")) {
    EXPECT_TRUE(tried_one_that_clears) << "xterm-color's way back clears the screen";
  }
  for (const std::string& fault : faults) ADD_FAILURE() << fault;
}

}  // namespace
}  // namespace rodev
