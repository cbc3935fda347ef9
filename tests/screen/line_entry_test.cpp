// Line entry: the editing keys, the text returned, what the screen shows meanwhile, the
// 255-character limit and Ctrl+C.
#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/key_codes.h"
#include "platform/time_units.h"
#include "screen/console.h"
#include "screen/console_bench.h"

namespace rodev {
namespace {

using testing::ConsoleBench;

struct EditCase {
  const char* name;
  std::string keys;
  std::string returned;
  int beeps = 0;
};

class LineEditing : public ::testing::TestWithParam<EditCase> {};

// A key sequence typed ahead gives exactly this text, with this many beeps.
TEST_P(LineEditing, KeysGiveText) {
  const EditCase& c = GetParam();
  ConsoleBench bench;
  bench.console.move_cursor(10, 1);
  bench.type_ahead(c.keys);
  EXPECT_EQ(bench.console.read_line(), c.returned);
  EXPECT_EQ(bench.beeps(), c.beeps);
  EXPECT_TRUE(bench.console.keyboard().empty());
}

const std::string eight_blanks(8, ' ');

INSTANTIATE_TEST_SUITE_P(
    Console, LineEditing,
    ::testing::Values(
        EditCase{"plain", "hello<enter>", "hello"}, EditCase{"empty", "<enter>", ""},
        EditCase{"blanks_kept", "  a  <enter>", "  a  "},
        EditCase{"overwrite_by_default", "abc<home>X<enter>", "Xbc"},
        EditCase{"insert_mode", "abc<home><ins>X<enter>", "Xabc"},
        EditCase{"insert_in_middle", "abc<left><ins>XY<enter>", "abXYc"},
        EditCase{"insert_toggles_back", "abc<home><ins><ins>X<enter>", "Xbc"},
        EditCase{"right_ends_insert", "abc<home><ins>X<right>Y<enter>", "XaYc"},
        EditCase{"left_ends_insert", "abc<end><ins><left>Y<enter>", "abY"},
        EditCase{"home_ends_insert", "abc<ins><home>Y<enter>", "Ybc"},
        EditCase{"word_move_ends_insert", "ab cd<ins><cl>Y<enter>", "ab Yd"},
        EditCase{"escape_ends_insert", "abc<ins><esc>xy<home>Z<enter>", "Zy"},
        EditCase{"backspace", "abc<bs><enter>", "ab"},
        EditCase{"backspace_in_middle", "abc<left><bs><enter>", "ac"},
        EditCase{"backspace_at_start_takes_char_at_cursor", "abc<home><bs><enter>", "bc"},
        EditCase{"backspace_keeps_insert", "abc<left><ins><bs>X<enter>", "aXc"},
        EditCase{"delete", "abc<home><del><enter>", "bc"},
        EditCase{"delete_at_end_does_nothing", "abc<del><enter>", "abc"},
        EditCase{"left_at_start_stays", "<left>a<enter>", "a"},
        EditCase{"right_at_end_adds_blank", "ab<right><right>c<enter>", "ab  c"},
        EditCase{"right_inside_moves", "abc<home><right>X<enter>", "aXc"},
        EditCase{"end_moves_after_last", "abc<home><end>d<enter>", "abcd"},
        EditCase{"ctrl_left_to_word_start", "one two three<cl>X<enter>", "one two Xhree"},
        EditCase{"ctrl_left_twice", "one two<cl><cl>X<enter>", "Xne two"},
        EditCase{"ctrl_left_from_inside_word", "hello<left><left><cl>X<enter>", "Xello"},
        EditCase{"ctrl_right_skips_punctuation", "one, two<home><cr>X<enter>", "one, Xwo"},
        EditCase{"ctrl_right_without_next_word", "ab<home><cr>X<enter>", "abX"},
        EditCase{"words_are_letters_and_digits", "a1-b2<home><cr>X<enter>", "a1-X2"},
        EditCase{"ctrl_end_cuts_rest", "abcdef<home><right><right><ce><enter>", "ab"},
        EditCase{"ctrl_end_at_start_cuts_all", "abc<home><ce>z<enter>", "z"},
        EditCase{"escape_clears_and_goes_on", "abc<esc>xy<enter>", "xy"},
        EditCase{"tab_from_start", "<tab>x<enter>", eight_blanks + "x"},
        EditCase{"tab_to_next_multiple", "abc<tab>x<enter>", "abc     x"},
        EditCase{"tab_on_a_multiple", "abcdefgh<tab>x<enter>", "abcdefgh" + eight_blanks + "x"},
        EditCase{"tab_overwrites", "abcdefghij<home><tab><enter>", eight_blanks + "ij"},
        EditCase{"tab_inserts", "abc<home><ins><tab><enter>", eight_blanks + "abc"},
        EditCase{"function_and_other_keys_do_nothing", "a<f1><f10><pgup><pgdn><^a>b<enter>", "ab"},
        EditCase{"up_and_down_beep", "a<up>b<down><enter>", "ab", 2},
        EditCase{"a_character_it_cannot_show_beeps", "ab<left><refused>X<enter>", "aX", 1},
        EditCase{"such_characters_in_a_run_beep_once", "a<refused><refused>b<enter>", "ab", 1},
        EditCase{"such_a_character_and_up_beep_each", "a<refused><up>b<enter>", "ab", 2},
        EditCase{"codes_above_127_kept", "a\xe9\xff<enter>", "a\xe9\xff"}),
    testing::case_name<EditCase>);

// The limit: the 256th character, a blank from Right, or the rest of a Tab is refused with a
// beep (one for the run of characters typed ahead past it); overwriting inside a full text is
// still allowed. The screen, with text of its own under the entry, shows what is returned: the
// spaces of a Tab refused part of the way are typed and drawn.
TEST(LineEntryLimit, FullTextRefusesGrowthWithABeep) {
  const std::string full(255, 'x');
  const struct {
    std::string keys;
    std::string returned;
    int beeps;
  } cases[] = {
      {std::string(260, 'x') + "<enter>", full, 1},
      {full + "<home><ins>y<enter>", full, 1},
      {full + "<home>z<enter>", "z" + std::string(254, 'x'), 0},
      {full + "<right><enter>", full, 1},
      {std::string(250, 'x') + "<tab><enter>", std::string(250, 'x') + "     ", 1},
      {std::string(254, 'x') + "<right><right><enter>", std::string(254, 'x') + " ", 1},
  };
  for (const auto& c : cases) {
    ConsoleBench bench;
    bench.fill_rows_with_letters();
    bench.console.move_cursor(2, 1);
    bench.type_ahead(c.keys);
    EXPECT_EQ(bench.console.read_line(), c.returned) << c.keys.substr(250);
    EXPECT_EQ(bench.beeps(), c.beeps) << c.keys.substr(250);
    const CellGrid& grid = bench.console.cells();
    const std::string shown =
        grid.row_text(2) + grid.row_text(3) + grid.row_text(4) + bench.text_at(5, 1, 15);
    EXPECT_EQ(shown, c.returned) << c.keys.substr(250);
  }
}

// Refused keys beep once for each run: keys refused one after another, with no pause of a
// system clock tick between them (a paste, a held key). A key taken, or a pause, ends a run.
TEST(LineEntryLimit, OneBeepForEachRunOfRefusedKeys) {
  const std::int64_t paste = 200;                    // pit units between pasted characters
  const std::int64_t typed = system_clock_tick_pit;  // a person's keys, a tick apart
  const struct {
    const char* what;
    std::string ahead;  // in the buffer when the entry starts
    std::string later;  // arriving one by one meanwhile
    std::int64_t spacing_pit;
    int beeps;
  } cases[] = {
      {"a long paste past the end", std::string(255, 'x'), std::string(5000, 'y'), paste, 1},
      {"refused keys typed a tick apart", std::string(255, 'x'), "yyy", typed, 3},
      {"a held key auto-repeating", std::string(255, 'x'), std::string(40, 'y'), typed / 2, 1},
      {"runs parted by a key taken", std::string(255, 'x') + "y<bs>", "yy", paste, 2},
      {"Up and Down typed ahead", "<up><down><up>", "", paste, 1},
  };
  for (const auto& c : cases) {
    ConsoleBench bench;
    bench.console.move_cursor(2, 1);
    bench.type_ahead(c.ahead);
    bench.sim.world.type_at(1000, c.later, c.spacing_pit);
    bench.sim.world.press_key_at(1000 + c.spacing_pit * static_cast<std::int64_t>(c.later.size()),
                                 keys::character(keys::enter));
    bench.console.read_line();
    EXPECT_EQ(bench.beeps(), c.beeps) << c.what;
    EXPECT_TRUE(bench.console.keyboard().empty()) << c.what;
  }
}

// The text shows at the cursor in the current colours; after Enter the cursor is in column 1
// of the next row and hidden.
TEST(LineEntryScreen, TextShowsInCurrentColoursAndLineEnds) {
  ConsoleBench bench;
  bench.console.set_colours(14, 1);
  bench.console.move_cursor(7, 20);
  bench.type_ahead("Hi there<enter>");
  bench.console.read_line();
  EXPECT_EQ(bench.text_at(7, 20, 8), "Hi there");
  EXPECT_EQ(bench.console.cells().at(7, 20), (Cell{'H', 14, 1}));
  EXPECT_EQ(bench.console.cursor_row(), 8);
  EXPECT_EQ(bench.console.cursor_column(), 1);
  EXPECT_EQ(bench.console.cells().cursor, CursorShape::hidden);
}

// Inserting in the middle of a text that runs past column 80 pushes the rest on to the
// next row.
TEST(LineEntryScreen, InsertInWrappedTextRedrawsBothRows) {
  ConsoleBench bench;
  bench.console.move_cursor(5, 75);
  bench.type_ahead("abcdefghij<home><ins>XY<enter>");
  EXPECT_EQ(bench.console.read_line(), "XYabcdefghij");
  EXPECT_EQ(bench.text_at(5, 75, 6), "XYabcd");
  EXPECT_EQ(bench.text_at(6, 1, 7), "efghij ");
  EXPECT_EQ(bench.console.cursor_row(), 7);
  EXPECT_EQ(bench.console.cursor_column(), 1);
}

// When the text shrinks the cells it gave up are blanked in the current colours, the rest of
// the screen is untouched.
TEST(LineEntryScreen, ShrinkingTextBlanksFreedCells) {
  ConsoleBench bench;
  bench.fill_rows_with_letters();
  bench.console.set_colours(15, 4);
  bench.console.move_cursor(5, 75);
  bench.type_ahead("abcdefghij<home><del><del><del><del><del><enter>");
  EXPECT_EQ(bench.console.read_line(), "fghij");
  EXPECT_EQ(bench.text_at(5, 1, 80), std::string(74, 'E') + "fghij ");
  EXPECT_EQ(bench.text_at(6, 1, 80), "    " + std::string(76, 'F'));
  EXPECT_EQ(bench.console.cells().at(5, 80), (Cell{' ', 15, 4}));
  EXPECT_EQ(bench.console.cells().at(6, 4), (Cell{' ', 15, 4}));
  EXPECT_EQ(bench.console.cells().at(6, 5), (Cell{'F', 7, 0}));
  // The line ends after the text, on the row where it stands.
  EXPECT_EQ(bench.console.cursor_row(), 6);
  EXPECT_EQ(bench.console.cursor_column(), 1);
}

// A text running past row 24 scrolls rows 1 to 24 and keeps showing whole; row 25 stays.
TEST(LineEntryScreen, TextPastRowTwentyFourScrolls) {
  ConsoleBench bench;
  bench.fill_rows_with_letters();
  bench.console.move_cursor(24, 71);
  const std::string typed = "0123456789abcdefghij";
  bench.type_ahead(typed + "<home><ins>>>>" + "<enter>");
  EXPECT_EQ(bench.console.read_line(), ">>>" + typed);
  // The entry filled rows 23 and 24 of the scrolled screen; the line end after Enter left
  // row 24 once more, so everything stands one row higher again.
  EXPECT_EQ(bench.text_at(22, 1, 80), std::string(70, 'X') + ">>>0123456");
  EXPECT_EQ(bench.text_at(23, 1, 14), "789abcdefghij ");
  EXPECT_EQ(bench.text_at(24, 1, 80), std::string(80, ' '));
  EXPECT_EQ(bench.console.cells().row_text(25), std::string(80, 'Y'));
  EXPECT_EQ(bench.text_at(1, 1, 1), "C");
  EXPECT_EQ(bench.console.cursor_row(), 24);
  EXPECT_EQ(bench.console.cursor_column(), 1);
}

// A text ending in column 80 leaves one line end, not two; so does an entry that begins
// after a character in column 80.
TEST(LineEntryScreen, ColumnEightyEdges) {
  const struct {
    int column;
    std::string before;  // written first, from the given column of row 3
    std::string keys;
    int want_row;
  } cases[] = {
      {76, "", "abcde<enter>", 4},
      {1, std::string(80, '-'), "<enter>", 4},
      {1, std::string(80, '-'), "ab<enter>", 5},
  };
  for (const auto& c : cases) {
    ConsoleBench bench;
    bench.console.move_cursor(3, c.column);
    bench.console.write_text(c.before, false);
    bench.type_ahead(c.keys);
    bench.console.read_line();
    EXPECT_EQ(bench.console.cursor_row(), c.want_row) << c.keys;
    EXPECT_EQ(bench.console.cursor_column(), 1) << c.keys;
  }
  ConsoleBench bench;
  bench.console.move_cursor(3, 1);
  bench.console.write_text(std::string(80, '-'), false);
  bench.type_ahead("ab<enter>");
  bench.console.read_line();
  EXPECT_EQ(bench.text_at(4, 1, 3), "ab ");
}

// While typing, the cursor shows at the edit position: an underline when overwriting, a
// block when inserting; it is hidden again when the entry ends.
TEST(LineEntryScreen, CursorShapeAndPlaceWhileTyping) {
  ConsoleBench bench;
  struct Seen {
    CursorShape shape;
    int row, column;
  };
  std::vector<Seen> seen;
  bench.sim.world.on_render = [&](const CellGrid& grid, std::int64_t) {
    seen.push_back({grid.cursor, grid.cursor_row, grid.cursor_column});
  };
  const std::vector<std::string> keys = testing::key_texts("ab<left><ins>c<enter>");
  for (std::size_t i = 0; i < keys.size(); ++i) {
    bench.sim.world.press_key_at(static_cast<std::int64_t>(1000 * (i + 1)), keys[i]);
  }
  bench.console.move_cursor(9, 79);
  EXPECT_EQ(bench.console.read_line(), "acb");
  const std::vector<std::pair<CursorShape, std::pair<int, int>>> want = {
      {CursorShape::underline, {9, 79}}, {CursorShape::underline, {9, 80}},
      {CursorShape::underline, {10, 1}}, {CursorShape::underline, {9, 80}},
      {CursorShape::block, {9, 80}},     {CursorShape::block, {10, 1}}};
  ASSERT_EQ(seen.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(seen[i].shape, want[i].first) << "before key " << i;
    EXPECT_EQ(seen[i].row, want[i].second.first) << "before key " << i;
    EXPECT_EQ(seen[i].column, want[i].second.second) << "before key " << i;
  }
  EXPECT_EQ(bench.console.cells().cursor, CursorShape::hidden);
}

// Ctrl+C writes "*Break*" after the text and throws; the cursor is hidden.
TEST(LineEntryBreak, CtrlCWritesBreakAndThrows) {
  ConsoleBench bench;
  bench.console.move_cursor(12, 1);
  bench.type_ahead("ab<^c>cd<enter>");
  EXPECT_THROW(bench.console.read_line(), BreakPressed);
  EXPECT_EQ(bench.text_at(12, 1, 10), "ab*Break* ");
  EXPECT_EQ(bench.console.cells().cursor, CursorShape::hidden);
  EXPECT_EQ(bench.console.keyboard().size(), 3u);  // nothing read after the break
}

// The entry waits for keys when the buffer runs dry, and reads keys typed during the wait.
TEST(LineEntryKeys, WaitsForKeysAsTheyCome) {
  ConsoleBench bench;
  bench.sim.world.type_at(50000, "late\r", 30000);
  bench.console.move_cursor(1, 1);
  EXPECT_EQ(bench.console.read_line(), "late");
  EXPECT_EQ(bench.sim.world.now_pit(), 50000 + 4 * 30000);
}

}  // namespace
}  // namespace rodev

namespace rodev {
namespace {

// Reads `length` cells backwards from (row, column), as one run of text in reading order.
std::string text_ending_at(const CellGrid& grid, int row, int column, std::size_t length) {
  std::string text(length, ' ');
  for (std::size_t i = length; i > 0; --i) {
    text[i - 1] = static_cast<char>(grid.at(row, column).code);
    if (--column == 0) {
      column = CellGrid::columns;
      --row;
    }
  }
  return text;
}

// Random editing from many starting places, the bottom rows included: the entry never leaves
// the grid, and after Enter the screen shows exactly the text returned, ending just before the
// cursor's row.
TEST(LineEntryScreen, RandomEditingKeepsScreenAndTextTogether) {
  const std::vector<std::string> alphabet = testing::key_texts(
      "ab1 ,<left><right><home><end><ins><del><bs><tab><esc><cl><cr><ce><up><pgup><^a>");
  std::mt19937 random(20240601);
  const struct {
    int row, column;
  } starts[] = {{1, 1}, {10, 40}, {22, 79}, {24, 1}, {24, 80}, {23, 60}};
  for (int round = 0; round < 300; ++round) {
    const auto start = starts[static_cast<std::size_t>(round) % std::size(starts)];
    ConsoleBench bench;
    bench.fill_rows_with_letters();
    bench.console.move_cursor(start.row, start.column);
    const int count = static_cast<int>(random() % 400);
    for (int i = 0; i < count; ++i)
      bench.console.keyboard().push_back(alphabet[random() % alphabet.size()]);
    bench.console.keyboard().push_back(keys::character(keys::enter));
    const std::string text = bench.console.read_line();
    ASSERT_LE(text.size(), 255u);
    const int row = bench.console.cursor_row();
    ASSERT_EQ(bench.console.cursor_column(), 1);
    if (text.empty()) continue;
    const int last = (start.column - 1 + static_cast<int>(text.size()) - 1) % CellGrid::columns + 1;
    EXPECT_EQ(text_ending_at(bench.console.cells(), row - 1, last, text.size()), text)
        << "round " << round;
    EXPECT_EQ(bench.console.cells().row_text(25), std::string(80, 'Y')) << "round " << round;
  }
}

// An entry on row 25 stays on that row: it holds as many characters as leave the cursor a
// place before column 80, and the line end after it moves on as from row 24.
TEST(LineEntryScreen, EntryOnRowTwentyFiveStaysOnIt) {
  ConsoleBench bench;
  bench.fill_rows_with_letters();
  bench.console.move_cursor(25, 71);
  bench.type_ahead("abcdefghijkl<enter>");
  EXPECT_EQ(bench.console.read_line(), "abcdefghi");
  EXPECT_EQ(bench.beeps(), 1);
  EXPECT_EQ(bench.text_at(25, 61, 20), "YYYYYYYYYYabcdefghiY");
  EXPECT_EQ(bench.console.cursor_row(), 24);
  EXPECT_EQ(bench.console.cursor_column(), 1);
  EXPECT_EQ(bench.text_at(23, 1, 1), "X");
}

}  // namespace
}  // namespace rodev
