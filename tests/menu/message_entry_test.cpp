// Command 1: the screen message typed in the red box.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "menu/message_box.h"
#include "menu_session.h"
#include "menu_test_support.h"

namespace rodev::testing {
namespace {

// Drives command 1 through whole scripted sessions: the user picks 1 at the menu and answers the
// message box, and the tests then check the step the run returns, the stored message and the cells
// drawn. The parameterized cases cover lines that are accepted, the plain tests over-long lines,
// colours and the echo of typing. Where a screen from the middle of a run matters, an on_render
// hook set before the run copies it while the run is still going.
struct MessageCase {
  std::string typed;
  std::string stored;
};

void PrintTo(const MessageCase& c, std::ostream* out) {
  *out << "\"" << c.typed << "\"";
}

// The leading :: is needed, as plain testing would name rodev::testing here.
class MessageEntryTest : public ::testing::TestWithParam<MessageCase> {};

// What is typed is stored exactly, blanks, commas and quotes included.
TEST_P(MessageEntryTest, StoresTheLineAsTyped) {
  MenuSession session;
  // Both fields start with values the command must change, so even the empty line proves that it
  // was stored.
  session.program().state.screen_message = "an older message";
  session.program().state.alarm_ringing = 1;
  EXPECT_EQ(session.run({at_menu("1\r"), at_message_box(GetParam().typed + "\r")}),
            CycleStep::repaint);
  EXPECT_EQ(session.program().state.screen_message, GetParam().stored);
  EXPECT_EQ(session.program().state.alarm_ringing, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, MessageEntryTest,
    ::testing::Values(MessageCase{"", ""}, MessageCase{"Back at four", "Back at four"},
                      MessageCase{"  blanks kept  ", "  blanks kept  "},
                      MessageCase{"one, two, \"three\"", "one, two, \"three\""},
                      MessageCase{std::string(60, 'x'), std::string(60, 'x')},
                      MessageCase{std::string(59, 'x') + " ", std::string(59, 'x') + " "}));

// A line longer than 60 characters, blanks counted, brings back the empty box.
TEST(MessageEntry, LongerThanSixtyIsAskedAgain) {
  // The second text is 61 characters only with its final blank, so a count after trimming would
  // wrongly accept it.
  for (const std::string& too_long :
       {std::string(61, 'y'), std::string(60, 'y') + " ", std::string(200, 'z')}) {
    MenuSession session;
    std::vector<std::string> second_box;  // the last screen before the user typed again
    std::vector<Exchange> script = {at_menu("1\r"), at_message_box(too_long + "\r"),
                                    at_message_box("short\r")};
    // Each render while two exchanges are done overwrites the copy, so the one kept is the last
    // before "short" is typed.
    session.simulated.world().on_render = [&](const CellGrid& grid, std::int64_t) {
      if (session.user->exchanges_done() == 2) second_box = screen_rows_of(grid);
    };
    EXPECT_EQ(session.run(script), CycleStep::repaint);
    EXPECT_EQ(session.program().state.screen_message, "short");
    ASSERT_FALSE(second_box.empty());
    EXPECT_EQ(second_box, screen_rows_with({{9, 10, "Type Message in box:"}})) << too_long.size();
  }
}

// The box: caption, a black shadow one row down and two columns right, black on red box.
TEST(MessageEntry, BoxAndShadowColours) {
  MenuSession session;
  CellGrid box{};
  bool seen = false;
  session.simulated.world().on_render = [&](const CellGrid& grid, std::int64_t) {
    // Only the first frame with the caption is kept; later frames must not replace it.
    if (!seen && grid.row_text(9).find("Type Message in box:") != std::string::npos) {
      box = grid;
      seen = true;
    }
  };
  EXPECT_EQ(session.run({at_menu("1\r"), at_message_box("\r")}), CycleStep::repaint);
  ASSERT_TRUE(seen);
  EXPECT_EQ(screen_rows_of(box), screen_rows_with({{9, 10, "Type Message in box:"}}));
  auto colours = [&](int row, int column) {
    const Cell& cell = box.at(row, column);
    return std::to_string(cell.foreground) + " on " + std::to_string(cell.background);
  };
  // The box spans columns 10 to 69 on rows 10 to 12, and its shadow columns 12 to 71 on rows 11 to
  // 13. The box covers most of the shadow, so rows 11 and 12 show it only in columns 70 and 71,
  // and row 13 shows it whole.
  for (int column = 1; column <= 80; ++column) {
    const bool in_box = column >= 10 && column <= 69;
    const bool in_side_shadow = column == 70 || column == 71;
    const bool in_low_shadow = column >= 12 && column <= 71;
    EXPECT_EQ(colours(9, column), "14 on 1") << column;
    EXPECT_EQ(colours(10, column), in_box ? "0 on 12" : "14 on 1") << column;
    for (int row : {11, 12}) {
      EXPECT_EQ(colours(row, column), in_box           ? "0 on 12"
                                      : in_side_shadow ? "0 on 0"
                                                       : "14 on 1")
          << row << "," << column;
    }
    EXPECT_EQ(colours(13, column), in_low_shadow ? "0 on 0" : "14 on 1") << column;
    EXPECT_EQ(colours(14, column), "14 on 1") << column;
  }
  // The typing starts at row 11, column 10, and colours 14 on 1 are back afterwards.
  EXPECT_EQ(box.cursor_row, 11);
  EXPECT_EQ(box.cursor_column, 10);
  // These read the console after the run, not the saved frame.
  EXPECT_EQ(session.simulated.console.foreground(), 14);
  EXPECT_EQ(session.simulated.console.background(), 1);
}

// The typed text shows black on red from row 11, column 10.
TEST(MessageEntry, TypedTextShowsInTheBox) {
  MenuSession session;
  std::vector<Exchange> script = {at_menu("1\r"), at_message_box("Hello")};
  // Enter is typed only once "Hello" stands at this place; without the echo the run would end
  // waiting for a key.
  script.push_back({11, 10, "Hello", "\r"});
  EXPECT_EQ(session.run(script), CycleStep::repaint);
  const Cell& first = session.simulated.screen().at(11, 10);
  EXPECT_EQ(first.code, 'H');
  EXPECT_EQ(first.foreground, 0);
  EXPECT_EQ(first.background, 12);
}

}  // namespace
}  // namespace rodev::testing
