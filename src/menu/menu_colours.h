// The colours every menu screen and command is drawn in: yellow on blue.
#pragma once

#include "platform/pc_colours.h"

namespace rodev {

inline constexpr int menu_foreground = pc_colour::yellow;
inline constexpr int menu_background = pc_colour::blue;

}  // namespace rodev
