// The face on terminals of 24 lines and more, and the notice below that.
#include "platform/terminal/face_view.h"

#include <gtest/gtest.h>

#include <string>

namespace rodev {
namespace {

TEST(FaceView, RowsShownBySize) {
  CellGrid blank_bottom;
  CellGrid text_on_25;
  text_on_25.at(25, 40).code = 'x';
  CellGrid cursor_on_25;
  cursor_on_25.cursor = CursorShape::underline;
  cursor_on_25.cursor_row = 25;
  CellGrid hidden_cursor_on_25 = cursor_on_25;
  hidden_cursor_on_25.cursor = CursorShape::hidden;
  struct Case {
    const char* what;
    const CellGrid& grid;
    int lines, columns;
    FaceView expected;
  };
  const Case cases[] = {
      {"80x25", blank_bottom, 25, 80, {1, 25}},
      {"120x40", text_on_25, 40, 120, {1, 25}},
      {"80x24, row 25 blank", blank_bottom, 24, 80, {1, 24}},
      {"80x24, text on row 25", text_on_25, 24, 80, {2, 24}},
      {"80x24, cursor on row 25", cursor_on_25, 24, 80, {2, 24}},
      {"80x24, hidden cursor on row 25", hidden_cursor_on_25, 24, 80, {1, 24}},
      {"100x24", blank_bottom, 24, 100, {1, 24}},
      {"79x25", blank_bottom, 25, 79, {1, 0}},
      {"80x23", blank_bottom, 23, 80, {1, 0}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(face_view(c.grid, c.lines, c.columns), c.expected) << c.what;
  // Blanks in any colour, and the codes that show as blanks, leave row 25 unused.
  CellGrid coloured = blank_bottom;
  coloured.at(25, 1) = Cell{0, 7, 4};
  coloured.at(25, 2) = Cell{255, 7, 4};
  EXPECT_EQ(face_view(coloured, 24, 80), (FaceView{1, 24}));
}

// The notice wraps at word boundaries within the width, says what size is needed and how to
// quit, and loses no word where it has room for the longest.
TEST(FaceView, NoticeFitsAndSaysHowToQuit) {
  const std::string request = "Please make the terminal at least 80 columns by 24 rows.";
  const std::string way_out = "Press Escape to quit.";
  EXPECT_EQ(small_terminal_notice(79), (std::vector<std::string>{request, way_out}));
  EXPECT_EQ(small_terminal_notice(60), (std::vector<std::string>{request, way_out}));
  for (int columns : {40, 20, 12, 8, 3}) {
    std::string joined;
    for (const std::string& line : small_terminal_notice(columns)) {
      EXPECT_LE(line.size(), static_cast<std::size_t>(columns)) << columns << ": " << line;
      EXPECT_FALSE(line.empty()) << columns;
      joined += (joined.empty() ? "" : " ") + line;
    }
    if (columns >= 8) {
      EXPECT_EQ(joined, request + " " + way_out) << columns;
    }
  }
  EXPECT_TRUE(small_terminal_notice(0).empty());
}

}  // namespace
}  // namespace rodev
