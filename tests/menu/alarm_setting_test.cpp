// Command 4: the alarm time as stored for the poll's comparison, and the alarm message.
#include "menu/alarm_setting.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "menu_session.h"
#include "menu_test_support.h"

namespace rodev::testing {
namespace {

// A typed alarm time and what is stored for it; empty `stored`: refused with "Redo from start".
struct AlarmCase {
  std::string typed;
  std::string stored;
};

void PrintTo(const AlarmCase& c, std::ostream* out) {
  *out << "\"" << c.typed << "\"";
}

class AlarmTimeTest : public ::testing::TestWithParam<AlarmCase> {};

// h:mm or hh:mm with ":" or "." becomes a time text with seconds 35; empty switches the alarm
// off; anything else brings "Redo from start" and the prompt again, where 8:15 is then typed.
TEST_P(AlarmTimeTest, StoresTheTimeTextOrAsksAgain) {
  const AlarmCase& c = GetParam();
  const bool refused = c.stored.empty();
  MenuSession session;
  session.program().state.alarm_ringing = 1;
  std::vector<Exchange> script = {at_menu("4\r"), at_alarm_prompt(c.typed + "\r")};
  if (refused) {
    script.push_back(
        {13, 1, "Enter Alarm Time in this format, hh:mm, (Use 24-hour format): ? ", "8:15\r"});
  }
  script.push_back(at_message_box("Wake up, \"now\"\r"));
  bool redo_shown = false;
  session.simulated.world().on_render = [&](const CellGrid& grid, std::int64_t) {
    redo_shown = redo_shown || grid.row_text(12).starts_with("Redo from start");
  };
  EXPECT_EQ(session.run(script), CycleStep::repaint);
  EXPECT_EQ(redo_shown, refused);
  EXPECT_EQ(session.program().state.alarm_time, refused ? "08:15:35" : c.stored)
      << "typed \"" << c.typed << "\"";
  EXPECT_EQ(session.program().state.alarm_message, "Wake up, \"now\"");
  EXPECT_EQ(session.program().state.alarm_ringing, 1);  // left for the poll to manage
}

INSTANTIATE_TEST_SUITE_P(
    Items, AlarmTimeTest,
    ::testing::Values(AlarmCase{"7:30", "07:30:35"}, AlarmCase{"07:30", "07:30:35"},
                      AlarmCase{"19:05", "19:05:35"}, AlarmCase{"0:05", "00:05:35"},
                      AlarmCase{"7.30", "07:30:35"}, AlarmCase{"23.59", "23:59:35"},
                      AlarmCase{"00:00", "00:00:35"}, AlarmCase{"", ":35"},
                      AlarmCase{" 7:30 ", "07:30:35"}, AlarmCase{"\"7:30\"", "07:30:35"},
                      AlarmCase{"7:3", ""}, AlarmCase{"9:5", ""}, AlarmCase{"730", ""},
                      AlarmCase{"25:00", ""}, AlarmCase{"24:00", ""}, AlarmCase{"7:60", ""},
                      AlarmCase{"off", ""}, AlarmCase{"12345", ""}, AlarmCase{"7-30", ""},
                      AlarmCase{"7:30:00", ""}, AlarmCase{"123:45", ""}, AlarmCase{"a:30", ""},
                      AlarmCase{"7:3a", ""}, AlarmCase{":30", ""}, AlarmCase{"7,30", ""}));

// The prompt stands at row 10, column 5 on a cleared yellow-on-blue screen; typing starts at 69.
TEST(AlarmSetting, PromptScreen) {
  MenuSession session;
  std::vector<std::string> prompt_screen;
  int off_colour_cells = -1;
  std::vector<Exchange> script = {at_menu("4\r"), at_alarm_prompt("6:45")};
  script.push_back({10, 69, "6:45", "\r"});
  script.push_back(at_message_box("\r"));
  session.simulated.world().on_render = [&](const CellGrid& grid, std::int64_t) {
    if (session.user->exchanges_done() == 1) {
      prompt_screen = screen_rows_of(grid);
      off_colour_cells = cells_not_in(grid, 14, 1);
    }
  };
  EXPECT_EQ(session.run(script), CycleStep::repaint);
  EXPECT_EQ(prompt_screen,
            screen_rows_with(
                {{10, 5, "Enter Alarm Time in this format, hh:mm, (Use 24-hour format): ? "}}));
  EXPECT_EQ(off_colour_cells, 0);
  EXPECT_EQ(session.program().state.alarm_time, "06:45:35");
}

// A message longer than 60 characters asks for the time again, on a cleared screen.
TEST(AlarmSetting, LongMessageAsksForTheTimeAgain) {
  MenuSession session;
  std::vector<std::string> second_prompt;
  session.simulated.world().on_render = [&](const CellGrid& grid, std::int64_t) {
    if (session.user->exchanges_done() == 3) second_prompt = screen_rows_of(grid);
  };
  const auto step = session.run(
      {at_menu("4\r"), at_alarm_prompt("7:30\r"), at_message_box(std::string(61, 'm') + "\r"),
       at_alarm_prompt("8:15\r"), at_message_box(std::string(60, 'n') + "\r")});
  EXPECT_EQ(step, CycleStep::repaint);
  EXPECT_EQ(second_prompt,
            screen_rows_with(
                {{10, 5, "Enter Alarm Time in this format, hh:mm, (Use 24-hour format): ? "}}));
  EXPECT_EQ(session.program().state.alarm_time, "08:15:35");
  EXPECT_EQ(session.program().state.alarm_message, std::string(60, 'n'));
}

// A new alarm replaces the old time and message.
TEST(AlarmSetting, ReplacesTheOldAlarm) {
  MenuSession session;
  session.program().state.alarm_time = "06:00:35";
  session.program().state.alarm_message = "old";
  const auto step = session.run({at_menu("4\r"), at_alarm_prompt("\r"), at_message_box("\r")});
  EXPECT_EQ(step, CycleStep::repaint);
  EXPECT_EQ(session.program().state.alarm_time, ":35");
  EXPECT_EQ(session.program().state.alarm_message, "");
}

}  // namespace
}  // namespace rodev::testing
