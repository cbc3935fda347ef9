// Line editing: one small handler per key, each starting with its edge guard.
#include "screen/line_editor.h"

#include "platform/key_codes.h"

namespace rodev {
namespace {

// Words for the word moves are runs of ASCII letters and digits.
bool is_word_character(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Puts one character at the position, overwriting or inserting; false when the text is full.
bool put_character(LineEdit& edit, char c, std::size_t capacity) {
  const bool grows = edit.inserting || edit.position == edit.text.size();
  if (grows && edit.text.size() >= capacity) return false;
  if (grows) {
    edit.text.insert(edit.position, 1, c);
  } else {
    edit.text[edit.position] = c;
  }
  ++edit.position;
  return true;
}

// Tab: blanks up to the next multiple of 8 of the text position, as far as there is room.
EditResult put_tab(LineEdit& edit, std::size_t capacity) {
  const std::size_t stop = (edit.position / 8 + 1) * 8;
  while (edit.position < stop) {
    if (!put_character(edit, ' ', capacity)) return EditResult::beep;
  }
  return EditResult::carry_on;
}

// Backspace removes the character before the position, or at it when at the start.
void remove_backward(LineEdit& edit) {
  if (edit.position > 0) {
    --edit.position;
    edit.text.erase(edit.position, 1);
  } else if (!edit.text.empty()) {
    edit.text.erase(0, 1);
  }
}

// Ctrl+Left: back to the start of the word before the position.
void word_left(LineEdit& edit) {
  std::size_t p = edit.position;
  while (p > 0 && !is_word_character(edit.text[p - 1])) --p;
  while (p > 0 && is_word_character(edit.text[p - 1])) --p;
  edit.position = p;
}

// Ctrl+Right: on to the start of the next word, or the end when there is none.
void word_right(LineEdit& edit) {
  std::size_t p = edit.position;
  while (p < edit.text.size() && is_word_character(edit.text[p])) ++p;
  while (p < edit.text.size() && !is_word_character(edit.text[p])) ++p;
  edit.position = p;
}

// Right moves one character on; at the end it adds a blank, room permitting.
EditResult move_right(LineEdit& edit, std::size_t capacity) {
  if (edit.position < edit.text.size()) {
    ++edit.position;
    return EditResult::carry_on;
  }
  if (edit.text.size() >= capacity) return EditResult::beep;
  edit.text.push_back(' ');
  ++edit.position;
  return EditResult::carry_on;
}

// The moving keys; each also switches back to overwriting.
bool apply_move(LineEdit& edit, unsigned char scan, std::size_t capacity, EditResult& result) {
  switch (scan) {
    case keys::left:
      if (edit.position > 0) --edit.position;
      break;
    case keys::right: result = move_right(edit, capacity); break;
    case keys::home: edit.position = 0; break;
    case keys::end: edit.position = edit.text.size(); break;
    case keys::ctrl_left: word_left(edit); break;
    case keys::ctrl_right: word_right(edit); break;
    case keys::ctrl_end: edit.text.erase(edit.position); break;
    default: return false;
  }
  edit.inserting = false;
  return true;
}

// A key without a character: code 0 and a scan code.
EditResult apply_scan_key(LineEdit& edit, unsigned char scan, std::size_t capacity) {
  EditResult result = EditResult::carry_on;
  if (apply_move(edit, scan, capacity, result)) return result;
  switch (scan) {
    case keys::insert: edit.inserting = !edit.inserting; break;
    case keys::del:
      if (edit.position < edit.text.size()) edit.text.erase(edit.position, 1);
      break;
    case keys::up:
    case keys::down:
    case keys::refused: return EditResult::beep;
    default: break;  // function keys and the rest do nothing
  }
  return EditResult::carry_on;
}

// A key with a character (one byte, a code page 437 code).
EditResult apply_character_key(LineEdit& edit, char c, std::size_t capacity) {
  switch (c) {
    case keys::enter: edit.inserting = false; return EditResult::enter;
    case keys::ctrl_c: return EditResult::break_pressed;
    case keys::escape: edit = LineEdit{}; return EditResult::carry_on;
    case keys::backspace: remove_backward(edit); return EditResult::carry_on;
    case keys::tab: return put_tab(edit, capacity);
    default: break;
  }
  // Other control codes come from Ctrl with a letter: ignored.
  if (static_cast<unsigned char>(c) < 32) return EditResult::carry_on;
  return put_character(edit, c, capacity) ? EditResult::carry_on : EditResult::beep;
}

}  // namespace

EditResult apply_key(LineEdit& edit, std::string_view key, std::size_t capacity) {
  if (key.size() == 1) return apply_character_key(edit, key[0], capacity);
  if (key.size() == 2 && key[0] == '\0') {
    return apply_scan_key(edit, static_cast<unsigned char>(key[1]), capacity);
  }
  return EditResult::carry_on;
}

}  // namespace rodev
