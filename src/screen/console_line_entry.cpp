// Typed line entry on the console: the text runs on from the cursor into the next rows.
//
// The entry's text is laid out from a first cell (EntryPlace): character i stands at
// offset first_column - 1 + i counted in 80-cell rows from first_row. The cell after the
// text is part of the entry too, because the cursor shows there at the end. When the layout
// would pass row 24, rows 1 to 24 scroll and first_row moves up with them. After every key
// the whole text is drawn again, and the cells a shorter text gave up are blanked, so edits
// in the middle, deletions and scrolling always leave the screen showing the text.
//
// An entry that starts on row 25 (below the scrolling region) stays on that row: it holds
// only as many characters as leave room for the cursor before column 80.
#include <algorithm>

#include "platform/key_codes.h"
#include "screen/console.h"
#include "screen/item_reader.h"
#include "screen/line_editor.h"

namespace rodev {
namespace {

// Hides the cursor again however the entry ends (Enter, Ctrl+C, the program ending).
struct CursorShownWhileTyping {
  CellGrid& grid;
  ~CursorShownWhileTyping() { grid.cursor = CursorShape::hidden; }
};

// One beep for a run of refused keys: a paste far past the end of the entry, or a held key,
// beeps once, not at every character; a key refused after a pause beeps again. A character the
// clock cannot show is refused for another reason than a key the entry has no use for (Up), so
// one of each beeps twice. (The terminal already makes a run of such characters one key.)
class RefusalBell {
 public:
  explicit RefusalBell(Terminal& terminal) : terminal_(terminal) {}
  void key_after(bool pause, EditResult result, const std::string& key) {
    if (result != EditResult::beep) {
      ringing_ = Reason::none;
      return;
    }
    const Reason reason = key == keys::scan(keys::refused) ? Reason::unshown : Reason::unused;
    if (ringing_ != reason || pause) terminal_.beep();
    ringing_ = reason;
  }

 private:
  enum class Reason { none, unshown, unused };
  Terminal& terminal_;
  Reason ringing_ = Reason::none;  // why the key before was refused, if it was
};

}  // namespace

// Where typing starts: at the cursor, or at column 1 of the next row after column 80.
Console::EntryPlace Console::begin_entry() {
  EntryPlace place;
  if (pending_wrap_) {
    end_the_line();
    place.started_pending = true;
  }
  place.first_row = row_;
  place.first_column = column_;
  return place;
}

std::size_t Console::entry_capacity(const EntryPlace& place) const {
  if (place.first_row <= last_scrolling_row) return line_limit;
  return std::min(line_limit, static_cast<std::size_t>(CellGrid::columns - place.first_column));
}

// Draws the text from its first cell, blanks what a longer earlier text covered, and puts
// the cursor at the edit position in the shape of the mode.
void Console::show_entry(EntryPlace& place, const LineEdit& edit, std::size_t shown_length) {
  const std::size_t first_offset = static_cast<std::size_t>(place.first_column - 1);
  const int rows_below = static_cast<int>((first_offset + edit.text.size()) / CellGrid::columns);
  while (place.first_row <= last_scrolling_row &&
         place.first_row + rows_below > last_scrolling_row) {
    scroll_region();
    --place.first_row;
  }
  const auto cell_at = [&](std::size_t index) -> Cell& {
    const std::size_t offset = first_offset + index;
    return grid_.at(place.first_row + static_cast<int>(offset / CellGrid::columns),
                    static_cast<int>(offset % CellGrid::columns) + 1);
  };
  for (std::size_t i = 0; i < edit.text.size(); ++i) {
    cell_at(i) = blank_cell();
    cell_at(i).code = static_cast<unsigned char>(edit.text[i]);
  }
  for (std::size_t i = edit.text.size(); i < shown_length; ++i) cell_at(i) = blank_cell();
  const std::size_t cursor_offset = first_offset + edit.position;
  grid_.cursor_row = place.first_row + static_cast<int>(cursor_offset / CellGrid::columns);
  grid_.cursor_column = static_cast<int>(cursor_offset % CellGrid::columns) + 1;
  grid_.cursor = edit.inserting ? CursorShape::block : CursorShape::underline;
}

// Leaves the writing cursor just after the text, as if the text had been written.
void Console::leave_entry(const EntryPlace& place, const LineEdit& edit) {
  if (edit.text.empty()) {
    row_ = place.first_row;
    column_ = place.first_column;
    pending_wrap_ = false;
    return;
  }
  const std::size_t last = static_cast<std::size_t>(place.first_column - 1) + edit.text.size() - 1;
  row_ = place.first_row + static_cast<int>(last / CellGrid::columns);
  column_ = static_cast<int>(last % CellGrid::columns) + 1;
  pending_wrap_ = column_ == CellGrid::columns;
  if (!pending_wrap_) ++column_;
}

std::string Console::read_line() {
  CursorShownWhileTyping shown{grid_};
  EntryPlace place = begin_entry();
  const std::size_t capacity = entry_capacity(place);
  LineEdit edit;
  std::size_t shown_length = 0;
  RefusalBell bell(terminal_);
  EditResult result = EditResult::carry_on;
  while (result != EditResult::enter && result != EditResult::break_pressed) {
    // A refused key leaves the entry as drawn, save a tab refused part of the way, whose
    // spaces up to the end stay typed.
    if (result != EditResult::beep || edit.text.size() != shown_length)
      show_entry(place, edit, shown_length);
    shown_length = edit.text.size();
    std::int64_t waited_ns = 0;
    const std::string key = next_key(waited_ns);
    result = apply_key(edit, key, capacity);
    bell.key_after(waited_ns >= refusal_pause_ns, result, key);
  }
  grid_.cursor = CursorShape::hidden;
  leave_entry(place, edit);
  if (result == EditResult::break_pressed) {
    write_text("*Break*", true);
    throw BreakPressed{};
  }
  // An empty entry that began after column 80 has had its one line end already.
  if (!(edit.text.empty() && place.started_pending)) end_the_line();
  return edit.text;
}

std::string Console::prompt_and_read_item(std::string_view prompt) {
  return prompt_and_read_item(prompt, {});
}

std::string Console::prompt_and_read_item(std::string_view prompt,
                                          const std::function<bool(std::string_view)>& accepted) {
  for (;;) {
    write_text(prompt, false);
    // The question mark and blank follow the prompt without a line break of their own.
    put_character('?');
    put_character(' ');
    const ItemReading reading = read_first_item(read_line());
    if (reading.alone && (!accepted || accepted(reading.item))) return reading.item;
    end_the_line();
    write_text("Redo from start", true);
  }
}

}  // namespace rodev
