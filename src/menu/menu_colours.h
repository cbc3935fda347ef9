// The colours every menu screen and command is drawn in: yellow on blue.
#pragma once

namespace rodev {

inline constexpr int menu_foreground = 14;
inline constexpr int menu_background = 1;

}  // namespace rodev
