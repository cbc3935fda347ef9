// Reading the menu's choice line as a number.
//
// The line is read as a number the forgiving way: blanks, tabs and line feeds are
// dropped wherever they stand, then the longest number at the start is taken (sign, digits,
// point, exponent with E or D), or a whole number in hexadecimal (&H) or octal (&O, or &
// followed by a digit). A text with no number at its start reads as 0.
#pragma once

#include <string_view>

namespace rodev {

// The number at the start of `text`, or 0 when there is none.
double read_choice_number(std::string_view text);

}  // namespace rodev
