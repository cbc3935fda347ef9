// The forms every table entry must have, as compile-time checks on the built-in tables.
//
// A quotation line is 8 to 68 characters of printable ASCII without a double quote mark; a
// source is 7 to 26 such characters in parentheses. The split pair 197/198 is checked by the
// lengths of its two halves and the bracket that ends the second.
#pragma once

#include <string_view>

namespace rodev::table_forms {

// True when every character of `text` is printable ASCII (blank to tilde) and none is '"'.
constexpr bool is_plain_line(std::string_view text) {
  for (const char c : text) {
    if (c < ' ' || c > '~' || c == '"') return false;
  }
  return true;
}

// True for a quotation line: plain and 8 to 68 characters long.
constexpr bool is_quotation_line(std::string_view text) {
  return is_plain_line(text) && text.size() >= 8 && text.size() <= 68;
}

// True for a source: plain, 7 to 26 characters, in parentheses with none inside.
constexpr bool is_source_line(std::string_view text) {
  if (!is_plain_line(text) || text.size() < 7 || text.size() > 26) return false;
  if (text.front() != '(' || text.back() != ')') return false;
  const std::string_view inside = text.substr(1, text.size() - 2);
  return inside.find_first_of("()") == std::string_view::npos;
}

// True for the end of the split quotation: its rest, two blanks, then a source; 26 in all.
constexpr bool is_split_ending(std::string_view text) {
  if (!is_plain_line(text) || text.size() != 26) return false;
  const std::size_t open = text.rfind('(');
  if (open == std::string_view::npos || open < 3) return false;
  return text.substr(open - 2, 2) == "  " && text[open - 3] != ' ' &&
         is_source_line(text.substr(open));
}

}  // namespace rodev::table_forms
