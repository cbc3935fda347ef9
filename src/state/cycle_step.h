// What a routine the main cycle handed control to asks for when it comes back.
#pragma once

namespace rodev {

enum class CycleStep { repaint, new_almanac, quit };

}  // namespace rodev
