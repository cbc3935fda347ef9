// Reading one item: the first-item rules, and "Redo from start" with the prompt again when
// a line holds more than one item.
#include <gtest/gtest.h>

#include <string>

#include "screen/console.h"
#include "screen/console_bench.h"
#include "screen/item_reader.h"

namespace rodev {
namespace {

using testing::ConsoleBench;

struct ItemCase {
  std::string line;
  std::string item;
  bool alone;
};

class FirstItem : public ::testing::TestWithParam<ItemCase> {};

TEST_P(FirstItem, SplitsTheLine) {
  const ItemReading reading = read_first_item(GetParam().line);
  EXPECT_EQ(reading.item, GetParam().item) << "line [" << GetParam().line << "]";
  EXPECT_EQ(reading.alone, GetParam().alone) << "line [" << GetParam().line << "]";
}

INSTANTIATE_TEST_SUITE_P(
    Console, FirstItem,
    ::testing::Values(ItemCase{"12,30", "12", false}, ItemCase{"  12:30  ", "12:30", true},
                      ItemCase{"\"12,30\"", "12,30", true}, ItemCase{"", "", true},
                      ItemCase{"   ", "", true}, ItemCase{"\t 5", "5", true},
                      ItemCase{"a b", "a b", true}, ItemCase{"12,", "12", false},
                      ItemCase{", 5", "", false}, ItemCase{"\"ab", "ab", true},
                      ItemCase{"  \" a b \"  ", " a b ", true}, ItemCase{"\"ab\"x", "ab", false},
                      ItemCase{"\"ab\" ,x", "ab", false}, ItemCase{"\"\"", "", true},
                      ItemCase{"x\"y\"", "x\"y\"", true}));

// The prompt, a question mark and a blank, then the typed text on the same row.
TEST(PromptAndReadItem, PromptThenQuestionMark) {
  ConsoleBench bench;
  bench.console.move_cursor(6, 10);
  bench.type_ahead("  12:30  <enter>");
  EXPECT_EQ(bench.console.prompt_and_read_item("Enter new time (hh:mm:ss): "), "12:30");
  EXPECT_EQ(bench.text_at(6, 10, 38), "Enter new time (hh:mm:ss): ?   12:30  ");
  EXPECT_EQ(bench.console.cursor_row(), 7);
  EXPECT_EQ(bench.console.cursor_column(), 1);
}

// "? " goes on after a prompt that ends in column 79, without a line break before it.
TEST(PromptAndReadItem, QuestionMarkNeverWrapsBeforeItself) {
  ConsoleBench bench;
  bench.console.move_cursor(6, 1);
  bench.type_ahead("7<enter>");
  EXPECT_EQ(bench.console.prompt_and_read_item(std::string(78, '.')), "7");
  EXPECT_EQ(bench.text_at(6, 79, 2), "? ");
  EXPECT_EQ(bench.text_at(7, 1, 2), "7 ");
}

// "Redo from start" stands in column 1 two rows below the entry; the prompt comes again on
// the row below it, and the next line's item is returned.
TEST(PromptAndReadItem, RedoFromStartPlacement) {
  ConsoleBench bench;
  bench.console.move_cursor(10, 1);
  bench.type_ahead("12,30<enter>\"12,30\"<enter>");
  EXPECT_EQ(bench.console.prompt_and_read_item("Time"), "12,30");
  EXPECT_EQ(bench.text_at(10, 1, 12), "Time? 12,30 ");
  EXPECT_EQ(bench.console.cells().row_text(11), std::string(80, ' '));
  EXPECT_EQ(bench.text_at(12, 1, 16), "Redo from start ");
  EXPECT_EQ(bench.text_at(13, 1, 14), "Time? \"12,30\" ");
  EXPECT_EQ(bench.console.cursor_row(), 14);
  EXPECT_EQ(bench.console.cursor_column(), 1);
}

// An entry that spans two rows puts the message two rows below its last row.
TEST(PromptAndReadItem, RedoBelowTheLastRowOfALongEntry) {
  ConsoleBench bench;
  bench.console.move_cursor(3, 1);
  bench.type_ahead(std::string(76, 'a') + ",b<enter>ok<enter>");
  EXPECT_EQ(bench.console.prompt_and_read_item("Hi"), "ok");
  EXPECT_EQ(bench.text_at(4, 1, 3), ",b ");
  EXPECT_EQ(bench.console.cells().row_text(5), std::string(80, ' '));
  EXPECT_EQ(bench.text_at(6, 1, 15), "Redo from start");
  EXPECT_EQ(bench.text_at(7, 1, 7), "Hi? ok ");
}

// Repeated answers near the bottom scroll rows 1 to 24; each prompt still follows its message.
TEST(PromptAndReadItem, RepeatedRedoScrollsKeepingTheLayout) {
  ConsoleBench bench;
  bench.console.move_cursor(25, 1);
  bench.console.write_text("status", false);
  bench.console.move_cursor(20, 1);
  bench.type_ahead("1,2<enter>3,4<enter>5<enter>");
  EXPECT_EQ(bench.console.prompt_and_read_item("N"), "5");
  // Three line ends had to leave row 24; each scrolled what was written one row higher.
  EXPECT_EQ(bench.console.cursor_row(), 24);
  EXPECT_EQ(bench.text_at(23, 1, 5), "N? 5 ");
  EXPECT_EQ(bench.text_at(22, 1, 15), "Redo from start");
  EXPECT_EQ(bench.console.cells().row_text(21), std::string(80, ' '));
  EXPECT_EQ(bench.text_at(20, 1, 7), "N? 3,4 ");
  EXPECT_EQ(bench.text_at(19, 1, 15), "Redo from start");
  EXPECT_EQ(bench.text_at(17, 1, 7), "N? 1,2 ");
  EXPECT_EQ(bench.text_at(25, 1, 7), "status ");
}

}  // namespace
}  // namespace rodev
