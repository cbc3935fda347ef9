// Reading the clock face back from the simulated screen, as a person looking at it would.
#pragma once

#include <optional>
#include <string>

#include "platform/cell_grid.h"

namespace rodev::testing {

// `length` characters of `row` from `column`.
inline std::string text_at(const CellGrid& grid, int row, int column, int length) {
  std::string text(static_cast<std::size_t>(length), ' ');
  for (int i = 0; i < length; ++i)
    text[static_cast<std::size_t>(i)] = static_cast<char>(grid.at(row, column + i).code);
  return text;
}

// The same with trailing blanks dropped.
inline std::string trimmed_text(const CellGrid& grid, int row, int column, int length) {
  std::string text = text_at(grid, row, column, length);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// The title box is painted first in every repaint, so it is there from the repaint's first
// wait (the alarm tune's) on; no other screen shows it there.
inline bool shows_face(const CellGrid& grid) {
  return text_at(grid, 2, 30, 21) == " Quorval Rodev Ezavu ";
}

// The time box ("10:15:00 am"); empty between a repaint and the first poll after it.
inline std::string time_box(const CellGrid& grid) {
  return trimmed_text(grid, 3, 5, 12);
}

// The date box ("Dec 23 1992").
inline std::string date_box(const CellGrid& grid) {
  return trimmed_text(grid, 3, 64, 11);
}

// The hour the time box shows (1..12), or 0 when it shows none.
inline int shown_hour(const CellGrid& grid) {
  const std::string text = time_box(grid);
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos || colon == 0) return 0;
  return std::stoi(text.substr(0, colon));
}

// The minutes and seconds the time box shows ("14:58"), or empty.
inline std::string shown_minutes_and_seconds(const CellGrid& grid) {
  const std::string text = time_box(grid);
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos || text.size() < colon + 6) return "";
  return text.substr(colon + 1, 5);
}

struct MessageBox {
  std::string text;  // what follows "MESSAGE: "
  bool blinking = false;
};

// The message box, or nothing when the quotation box is shown.
inline std::optional<MessageBox> message_box(const CellGrid& grid) {
  const std::string row = text_at(grid, 20, 5, 70);
  const std::size_t at = row.find("MESSAGE: ");
  if (at == std::string::npos) return std::nullopt;
  MessageBox box;
  box.text = row.substr(at + 9);
  while (!box.text.empty() && box.text.back() == ' ') box.text.pop_back();
  box.blinking = grid.at(20, static_cast<int>(at) + 5).foreground == 30;
  return box;
}

// The number that follows `label` on `row`, or -1.
inline int number_after(const CellGrid& grid, int row, const std::string& label) {
  const std::string text = text_at(grid, row, 1, CellGrid::columns);
  const std::size_t at = text.find(label);
  if (at == std::string::npos) return -1;
  return std::stoi(text.substr(at + label.size()));
}

}  // namespace rodev::testing
