// The game's rectangle of pixels, by its four edges.
//
// The rules count the right and bottom edges in (an actor's bounds, a block's
// solid area, the menu's click bands); the renderer hands them to drawing
// calls that stop before those edges, as the window system's calls do.
#pragma once

#include <cstdint>

namespace zandrix {

struct Rect {
  int32_t l = 0;
  int32_t t = 0;
  int32_t r = 0;
  int32_t b = 0;
};

}  // namespace zandrix
