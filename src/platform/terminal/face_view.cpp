// The face's rows on terminals of 24 and 25 lines, and the notice below that.
#include "platform/terminal/face_view.h"

#include <string_view>

namespace rodev {
namespace {

constexpr std::string_view notice_text =
    "Please make the terminal at least 80 columns by 24 rows. Press Escape to quit.";

// Whether row `row` shows anything but blanks, or the cursor.
bool row_in_use(const CellGrid& grid, int row) {
  if (grid.cursor != CursorShape::hidden && grid.cursor_row == row) return true;
  for (int column = 1; column <= CellGrid::columns; ++column) {
    const std::uint8_t code = grid.at(row, column).code;
    // Codes 0 and 255 show as blanks too.
    if (code != ' ' && code != 0 && code != 255) return true;
  }
  return false;
}

}  // namespace

FaceView face_view(const CellGrid& grid, int lines, int columns) {
  if (columns < CellGrid::columns || lines < fewest_lines) return {1, 0};
  if (lines >= CellGrid::rows) return {1, CellGrid::rows};
  return {row_in_use(grid, CellGrid::rows) ? 2 : 1, fewest_lines};
}

std::vector<std::string> small_terminal_notice(int columns) {
  std::vector<std::string> lines;
  if (columns <= 0) return lines;
  const auto width = static_cast<std::size_t>(columns);
  std::string line;
  std::string_view rest = notice_text;
  while (!rest.empty()) {
    const std::size_t end = rest.find(' ');
    std::string_view word = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    if (word.size() > width) word = word.substr(0, width);
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      lines.push_back(std::move(line));
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
    // The request and the way out each begin a line when there is room for both.
    if (word.ends_with('.') && !rest.empty() && width >= notice_text.size() / 2) {
      lines.push_back(std::move(line));
      line.clear();
    }
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

}  // namespace rodev
