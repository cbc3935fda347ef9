// Command 2: the notice, the sound stopped, and the terminal handed to the shell and taken back.
#include "menu/command_shell.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "almanac/almanac_tables.h"
#include "core/program.h"
#include "menu_test_support.h"
#include "platform/sim/sim_platform.h"
#include "screen/console.h"
#include "sound/tune_player.h"
#include "support/time_zone_guard.h"

namespace rodev::testing {
namespace {

const std::string notice = "Type exit to return to Rodev Ezavu.";

// The simulated terminal, writing down each hand-over and each time the notice was on show.
class LoggingTerminal final : public Terminal {
 public:
  LoggingTerminal(SimWorld& world, std::vector<std::string>& log) : world_(world), log_(log) {}
  void attach_screen(const CellGrid& grid) override { screen_ = &grid; }
  std::int64_t monotonic_ns() override { return world_.monotonic_ns(); }
  std::int64_t tick_origin_ns() override { return 0; }
  void wait(const WaitRequest& request, KeyBuffer& keys) override {
    if (screen_ != nullptr && screen_->row_text(2).substr(1, notice.size()) == notice) {
      if (log_.empty() || log_.back() != "notice shown") log_.push_back("notice shown");
    }
    world_.wait(request, keys, screen_);
  }
  void wake() override {}
  void beep() override {}
  void release() override { log_.push_back("release"); }
  void reclaim() override { log_.push_back("reclaim"); }

 private:
  SimWorld& world_;
  std::vector<std::string>& log_;
  const CellGrid* screen_ = nullptr;
};

// A shell that does what the test tells it, and writes down that it ran.
class ScriptedShell final : public CommandProcessor {
 public:
  explicit ScriptedShell(std::vector<std::string>& log) : log_(log) {}
  Result<Done> run_interactive_shell() override {
    log_.push_back("shell");
    if (during) during();
    return outcome;
  }
  Result<Done> outcome = Done{};
  std::function<void()> during;

 private:
  std::vector<std::string>& log_;
};

struct ShellFixture : ::testing::Test {
  ShellFixture()
      : zone("UTC"),
        world(local_instant_ns(2024, 3, 10, 8, 0, 0)),
        terminal(world, log),
        clock(world),
        audio(world),
        shell(log),
        platform{clock, terminal, audio, shell, random},
        console(terminal),
        sound(terminal, audio, console.keyboard()),
        program{platform, console, sound, load_almanac_tables()} {
    console.set_colours(14, 1);
  }

  std::vector<std::string> log;
  TimeZoneGuard zone;
  SimWorld world;
  LoggingTerminal terminal;
  SimClock clock;
  SimAudio audio;
  ScriptedShell shell;
  SimRandom random;
  Platform platform;
  Console console;
  TunePlayer sound;
  Program program;
};

// The notice is on the real screen before the terminal is handed over, and the terminal is
// taken back after the shell; the shell sees a cleared screen with the notice alone.
TEST_F(ShellFixture, NoticeShownThenShellInTheReleasedTerminal) {
  std::vector<std::string> screen_in_shell;
  shell.during = [&] { screen_in_shell = screen_rows_of(console.cells()); };
  run_command_shell(console, sound, platform);
  EXPECT_EQ(log, (std::vector<std::string>{"notice shown", "release", "shell", "reclaim"}));
  EXPECT_EQ(screen_in_shell, screen_rows_with({{2, 2, notice}}));
  EXPECT_EQ(cells_not_in(console.cells(), 14, 1), 0);
  EXPECT_EQ(console.cursor_row(), 3);
  EXPECT_EQ(console.cursor_column(), 1);
}

// A tune still sounding stops before the shell starts.
TEST_F(ShellFixture, SoundStopsBeforeTheShell) {
  sound.sound_tone(440, 1000);
  ASSERT_TRUE(world.player_running());
  bool silent_in_shell = false;
  shell.during = [&] {
    silent_in_shell = !world.player_running() && (world.tone_changes().empty() ||
                                                  world.tone_changes().back().frequency_hz == 0);
  };
  run_command_shell(console, sound, platform);
  EXPECT_TRUE(silent_in_shell);
}

// A shell that cannot start: the terminal is still taken back, and its reason shows for a
// few seconds on one line before the command returns.
TEST_F(ShellFixture, FailureIsToldOnOneLine) {
  shell.outcome = Failure{"cannot start /no/such/shell: No such file or directory"};
  std::string shown;
  world.on_render = [&](const CellGrid& grid, std::int64_t) {
    for (int row = 3; row <= 25; ++row) {
      if (grid.row_text(row).find("/no/such/shell") != std::string::npos)
        shown = grid.row_text(row);
    }
  };
  const std::int64_t before = world.now_pit();
  run_command_shell(console, sound, platform);
  ASSERT_GE(log.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 4),
            (std::vector<std::string>{"notice shown", "release", "shell", "reclaim"}));
  EXPECT_NE(shown.find("cannot start /no/such/shell: No such file or directory"),
            std::string::npos);
  EXPECT_GE(world.now_pit() - before, seconds_to_pit(2.9));
}

// A failure text with line breaks or of any length still takes one line.
TEST_F(ShellFixture, LongFailureTextStaysOnOneLine) {
  shell.outcome = Failure{"first\nsecond " + std::string(200, 'x')};
  world.type_at(seconds_to_pit(0.5), "k");  // a key cuts the pause short
  run_command_shell(console, sound, platform);
  int rows_with_text = 0;
  for (int row = 3; row <= 25; ++row) {
    if (console.cells().row_text(row) != std::string(80, ' ')) ++rows_with_text;
  }
  EXPECT_EQ(rows_with_text, 1);
  EXPECT_LT(world.now_pit(), seconds_to_pit(1.0));
}

// A program ending while the shell runs leaves the terminal released: taking it back would
// draw the screen again over what the shell left.
TEST_F(ShellFixture, EndDuringTheShellLeavesTheTerminalReleased) {
  shell.during = [] { throw ProgramEnding{128 + 15, {}, 15}; };
  EXPECT_THROW(run_command_shell(console, sound, platform), ProgramEnding);
  EXPECT_EQ(log, (std::vector<std::string>{"notice shown", "release", "shell"}));
}

}  // namespace
}  // namespace rodev::testing
