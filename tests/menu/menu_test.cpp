// The menu: its screen, the key that opened it, and which command each choice line starts.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/run_menu.h"
#include "menu_session.h"
#include "menu_test_support.h"
#include "platform/key_codes.h"

namespace rodev::testing {
namespace {

const std::vector<PlacedText> menu_texts = {
    {8, 20, "Would you like to:"}, {10, 25, "1  Leave a Screen Message"},
    {11, 25, "2  DOS Shell"},      {12, 25, "3  Enter New Time/Date"},
    {13, 25, "4  Set Alarm"},      {14, 25, "5  Quit"},
};

// Escape quits at once: nothing is drawn and no key is read.
TEST(Menu, EscapeQuitsWithoutShowingIt) {
  MenuSession session;
  session.simulated.world().type_at(0, "1\r");
  const CellGrid before = session.simulated.screen();
  EXPECT_EQ(session.run({}, keys::character(keys::escape)), CycleStep::quit);
  EXPECT_EQ(screen_rows_of(session.simulated.screen()), screen_rows_of(before));
  EXPECT_TRUE(session.simulated.world().keys_pending());
}

// The menu is the six texts alone, yellow on blue, and the choice is typed at row 15, column 25
// in the same colours; the key that opened the menu is not taken as the choice.
TEST(Menu, ShowsItsTextsAndTakesTheChoiceAtRow15) {
  MenuSession session;
  std::vector<std::string> seen;
  int off_colour_cells = -1;
  std::vector<Exchange> script = {at_menu("5")};
  script.push_back({15, 25, "5", "\r"});
  session.simulated.world().on_render = [&](const CellGrid& grid, std::int64_t) {
    if (seen.empty() && grid.row_text(8).find("Would you like to:") != std::string::npos) {
      seen = screen_rows_of(grid);
      off_colour_cells = cells_not_in(grid, 14, 1);
    }
  };
  EXPECT_EQ(session.run(script, "5"), CycleStep::quit);
  EXPECT_EQ(seen, screen_rows_with(menu_texts));
  EXPECT_EQ(off_colour_cells, 0);
  EXPECT_EQ(cells_not_in(session.simulated.screen(), 14, 1), 0);
}

struct DispatchCase {
  std::string choice_line;
  Exchange next_screen;        // what the user sees after the choice, and types there
  std::vector<Exchange> rest;  // how the user finishes the command
  CycleStep result;
};

void PrintTo(const DispatchCase& c, std::ostream* out) {
  *out << "\"" << c.choice_line << "\"";
}

class MenuDispatchTest : public ::testing::TestWithParam<DispatchCase> {};

// Each choice line leads to its command (or the menu again) and the command's result.
TEST_P(MenuDispatchTest, ChoiceLineLeadsToItsCommand) {
  const DispatchCase& c = GetParam();
  MenuSession session;
  std::vector<Exchange> script = {at_menu(c.choice_line + "\r"), c.next_screen};
  script.insert(script.end(), c.rest.begin(), c.rest.end());
  EXPECT_EQ(session.run(script), c.result) << "choice line \"" << c.choice_line << "\"";
}

const Exchange menu_then_quit = at_menu("5\r");

INSTANTIATE_TEST_SUITE_P(
    ChoiceLines, MenuDispatchTest,
    ::testing::Values(
        DispatchCase{"1", at_message_box("\r"), {}, CycleStep::repaint},
        DispatchCase{"3", at_time_prompt("\r"), {at_date_prompt("\r")}, CycleStep::new_almanac},
        DispatchCase{" 3 ", at_time_prompt("\r"), {at_date_prompt("\r")}, CycleStep::new_almanac},
        DispatchCase{"3x", at_time_prompt("\r"), {at_date_prompt("\r")}, CycleStep::new_almanac},
        DispatchCase{"4", at_alarm_prompt("7:30\r"), {at_message_box("\r")}, CycleStep::repaint},
        DispatchCase{"&H4", at_alarm_prompt("\r"), {at_message_box("\r")}, CycleStep::repaint},
        DispatchCase{"1 2", menu_then_quit, {}, CycleStep::quit},
        DispatchCase{"", menu_then_quit, {}, CycleStep::quit},
        DispatchCase{"0", menu_then_quit, {}, CycleStep::quit},
        DispatchCase{"6", menu_then_quit, {}, CycleStep::quit},
        DispatchCase{"-1", menu_then_quit, {}, CycleStep::quit},
        DispatchCase{"1.5", menu_then_quit, {}, CycleStep::quit},
        DispatchCase{"word", menu_then_quit, {}, CycleStep::quit},
        DispatchCase{"&O12", menu_then_quit, {}, CycleStep::quit}));

struct QuitCase {
  std::string choice_line;
};

void PrintTo(const QuitCase& c, std::ostream* out) {
  *out << "\"" << c.choice_line << "\"";
}

class MenuQuitTest : public ::testing::TestWithParam<QuitCase> {};

// Lines that read as 5 quit from the first showing of the menu.
TEST_P(MenuQuitTest, FiveQuits) {
  MenuSession session;
  EXPECT_EQ(session.run({at_menu(GetParam().choice_line + "\r")}), CycleStep::quit)
      << "choice line \"" << GetParam().choice_line << "\"";
}

INSTANTIATE_TEST_SUITE_P(ChoiceLines, MenuQuitTest,
                         ::testing::Values(QuitCase{"5"}, QuitCase{"&H5"}, QuitCase{"5 word"},
                                           QuitCase{"5.0"}, QuitCase{"&O5"}, QuitCase{"&5"},
                                           QuitCase{"50e-1"}, QuitCase{"5.00000001"}));

// Choice 2 runs the shell once and hands back a repaint.
TEST(Menu, ChoiceTwoRunsTheShell) {
  MenuSession session;
  EXPECT_EQ(session.run({at_menu("2\r")}), CycleStep::repaint);
  EXPECT_EQ(session.simulated.sim.shell.runs, 1);
}

// Escape on the choice line only erases what was typed; the menu goes on reading.
TEST(Menu, EscapeOnTheChoiceLineErasesIt) {
  MenuSession session;
  EXPECT_EQ(session.run({at_menu("1" + keys::character(keys::escape) + "5\r")}), CycleStep::quit);
}

}  // namespace
}  // namespace rodev::testing
