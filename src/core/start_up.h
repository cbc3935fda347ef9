// The program's entry and its orderly end.
#pragma once

#include <string_view>

#include "core/program.h"

namespace rodev {

// Reads the switches from `command_text`, seeds the random source, shows the title screen
// (with the start-up tune unless the chimes are off), computes the first almanac and
// quotation, and runs the main cycle until it asks to quit; then says farewell.
void start_up(Program& program, std::string_view command_text);

// The farewell: the title screen for a second, plain colours, silence. The caller ends the
// program with exit status 0; the farewell stays on the screen.
void quit_program(Program& program);

}  // namespace rodev
