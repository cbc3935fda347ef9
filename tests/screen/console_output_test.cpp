// Writing rules of the console: pending state after column 80, line ends, the wrap before an
// item that does not fit, scrolling of rows 1 to 24 only, colours and the cursor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/console.h"
#include "screen/console_bench.h"

namespace rodev {
namespace {

using testing::ConsoleBench;

struct Write {
  std::string text;
  bool end_line;
};

struct WriteCase {
  const char* name;
  int row, column;
  std::vector<Write> writes;
  int want_row, want_column;
  bool want_pending;
};

class WriteRules : public ::testing::TestWithParam<WriteCase> {};

// The cursor after a series of writes from a starting place.
TEST_P(WriteRules, CursorEndsWhereTheRulesSay) {
  const WriteCase& c = GetParam();
  ConsoleBench bench;
  bench.console.move_cursor(c.row, c.column);
  for (const Write& w : c.writes) bench.console.write_text(w.text, w.end_line);
  EXPECT_EQ(bench.console.cursor_row(), c.want_row);
  EXPECT_EQ(bench.console.cursor_column(), c.want_column);
  EXPECT_EQ(bench.console.cursor_pending(), c.want_pending);
}

const std::string eleven = "abcdefghijk";

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Console, WriteRules,
    ::testing::Values(
        WriteCase{"sixty_blanks_from_10_then_end", 5, 10, {{std::string(60, ' '), true}}, 6, 1, false},
        WriteCase{"fits_to_column_80_stays_pending", 5, 70, {{eleven, false}}, 5, 80, true},
        WriteCase{"pending_line_end_moves_one_row", 5, 70, {{eleven, true}}, 6, 1, false},
        WriteCase{"pending_then_separate_line_end", 5, 70, {{eleven, false}, {"", true}}, 6, 1, false},
        WriteCase{"too_long_wraps_before", 5, 70, {{eleven + "l", false}}, 6, 13, false},
        WriteCase{"too_long_from_column_1_runs_on", 5, 1, {{std::string(85, 'x'), false}}, 6, 6, false},
        WriteCase{"one_char_in_column_80", 5, 80, {{"x", false}}, 5, 80, true},
        WriteCase{"char_after_pending_goes_to_next_row", 5, 70, {{eleven, false}, {"x", false}}, 6, 2, false},
        WriteCase{"item_after_pending_moves_one_row", 5, 70, {{eleven, false}, {"xy", false}}, 6, 3, false},
        WriteCase{"two_line_ends_leave_a_blank_row", 5, 1, {{"", true}, {"", true}}, 7, 1, false},
        WriteCase{"line_end_from_column_1", 5, 1, {{"", true}}, 6, 1, false},
        WriteCase{"line_end_on_row_24_stays", 24, 1, {{"x", true}}, 24, 1, false},
        WriteCase{"line_end_on_row_25_lands_on_24", 25, 5, {{"x", true}}, 24, 1, false},
        WriteCase{"number_then_end", 5, 1, {{format_number(29.5f), true}}, 6, 1, false},
        WriteCase{"empty_text_no_line_end", 5, 7, {{"", false}}, 5, 7, false}),
    testing::case_name<WriteCase>);

// An item that does not fit is written whole on the next row; the old row keeps its cells.
TEST(ConsoleOutput, ItemTooLongForTheRowStartsOnTheNext) {
  ConsoleBench bench;
  bench.console.move_cursor(5, 70);
  bench.console.write_text("abcdefghijkl", false);
  EXPECT_EQ(bench.text_at(5, 70, 11), std::string(11, ' '));
  // clang-format on
  EXPECT_EQ(bench.text_at(6, 1, 13), "abcdefghijkl ");
}

// A character after the pending state lands in column 1 of the next row.
TEST(ConsoleOutput, PendingCharacterWrapsToColumnOne) {
  ConsoleBench bench;
  bench.console.move_cursor(5, 75);
  bench.console.write_text("abcdef", false);
  bench.console.write_text("g", false);
  EXPECT_EQ(bench.text_at(5, 75, 6), "abcdef");
  EXPECT_EQ(bench.text_at(6, 1, 2), "g ");
}

// Leaving row 24 scrolls rows 1 to 24 up; row 25 stays; the new row 24 is blank in the
// current colours.
TEST(ConsoleOutput, ScrollingMovesRowsOneToTwentyFourOnly) {
  ConsoleBench bench;
  bench.fill_rows_with_letters();
  bench.console.set_colours(14, 1);
  bench.console.move_cursor(24, 75);
  bench.console.write_text("123456", false);  // fills to column 80, no scroll yet
  EXPECT_EQ(bench.text_at(1, 1, 1), "A");
  bench.console.write_text("7", false);
  for (int row = 1; row <= 22; ++row) {
    EXPECT_EQ(bench.console.cells().row_text(row), std::string(80, static_cast<char>('A' + row)))
        << "row " << row;
  }
  EXPECT_EQ(bench.text_at(23, 1, 80), std::string(74, 'X') + "123456");
  EXPECT_EQ(bench.text_at(24, 1, 3), "7  ");
  EXPECT_EQ(bench.console.cells().row_text(25), std::string(80, 'Y'));
  const Cell& fresh = bench.console.cells().at(24, 40);
  EXPECT_EQ(fresh, (Cell{' ', 14, 1}));
  EXPECT_EQ(bench.console.cursor_row(), 24);
  EXPECT_EQ(bench.console.cursor_column(), 2);
}

// Text written on row 25 that passes column 80 goes on in a fresh row 24, row 25 untouched.
TEST(ConsoleOutput, RowTwentyFiveNeverScrolls) {
  ConsoleBench bench;
  bench.fill_rows_with_letters();
  bench.console.move_cursor(25, 1);
  bench.console.write_text(std::string(80, 'z'), false);
  bench.console.write_text("!", false);
  EXPECT_EQ(bench.console.cells().row_text(25), std::string(80, 'z'));
  EXPECT_EQ(bench.text_at(23, 1, 1), "X");
  EXPECT_EQ(bench.text_at(24, 1, 2), "! ");
  EXPECT_EQ(bench.text_at(1, 1, 1), "B");
}

// Every byte is stored as its code: nothing below 32 acts as a control.
TEST(ConsoleOutput, CodesAreStoredNotInterpreted) {
  ConsoleBench bench;
  bench.console.move_cursor(3, 3);
  const std::string codes = {'\x01', '\x0a', '\x0d', '\x1b', '\x7f', '\xe9', '\xff'};
  bench.console.write_text(codes, false);
  for (std::size_t i = 0; i < codes.size(); ++i) {
    EXPECT_EQ(bench.console.cells().at(3, 3 + static_cast<int>(i)).code,
              static_cast<unsigned char>(codes[i]));
  }
  EXPECT_EQ(bench.console.cursor_row(), 3);
  EXPECT_EQ(bench.console.cursor_column(), 3 + static_cast<int>(codes.size()));
}

// Characters take the colours current when written; clear_screen fills all 25 rows.
TEST(ConsoleOutput, ColoursAndClearScreen) {
  ConsoleBench bench;
  EXPECT_EQ(bench.console.cells().at(1, 1), (Cell{' ', 7, 0}));
  bench.console.set_colours(30, 12, 4);
  bench.console.move_cursor(10, 10);
  bench.console.write_text("a", false);
  EXPECT_EQ(bench.console.cells().at(10, 10), (Cell{'a', 30, 12}));
  EXPECT_EQ(bench.console.cells().border, 4);
  bench.console.set_colours(14, 1);
  EXPECT_EQ(bench.console.cells().border, 4);  // two numbers leave the border alone
  bench.console.clear_screen();
  for (const Cell& cell : bench.console.cells().cells) ASSERT_EQ(cell, (Cell{' ', 14, 1}));
  EXPECT_EQ(bench.console.cursor_row(), 1);
  EXPECT_EQ(bench.console.cursor_column(), 1);
}

// Out-of-range numbers are clamped, never out of the grid.
TEST(ConsoleOutput, OutOfRangeArgumentsAreClamped) {
  ConsoleBench bench;
  bench.console.set_colours(40, 20, 99);
  EXPECT_EQ(bench.console.foreground(), 31);
  EXPECT_EQ(bench.console.background(), 15);
  EXPECT_EQ(bench.console.cells().border, 15);
  bench.console.set_colours(-1, -7, -2);
  EXPECT_EQ(bench.console.foreground(), 0);
  EXPECT_EQ(bench.console.background(), 0);
  EXPECT_EQ(bench.console.cells().border, 0);
  const struct {
    int row, column, want_row, want_column;
  } moves[] = {{0, 0, 1, 1}, {26, 81, 25, 80}, {-5, 40, 1, 40}, {12, 200, 12, 80}};
  for (const auto& m : moves) {
    bench.console.move_cursor(m.row, m.column);
    EXPECT_EQ(bench.console.cursor_row(), m.want_row);
    EXPECT_EQ(bench.console.cursor_column(), m.want_column);
  }
  bench.console.write_text("ok", false);  // from (12, 80): wraps before, stays in the grid
  EXPECT_EQ(bench.text_at(13, 1, 2), "ok");
}

// Moving the cursor ends the pending state: the next character goes where the cursor is.
TEST(ConsoleOutput, MoveCursorEndsPendingState) {
  ConsoleBench bench;
  bench.console.move_cursor(5, 80);
  bench.console.write_text("x", false);
  ASSERT_TRUE(bench.console.cursor_pending());
  bench.console.move_cursor(5, 80);
  bench.console.write_text("y", false);
  EXPECT_EQ(bench.text_at(5, 80, 1), "y");
  EXPECT_EQ(bench.text_at(6, 1, 1), " ");
}

}  // namespace
}  // namespace rodev
