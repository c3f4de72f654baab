// A window's icon in several sizes.
#pragma once

#include <SDL.h>

#include <vector>

#include "platform/sdl/sdl_platform.h"

namespace platform::sdl {

// SDL's own icon, the largest picture, for every window system; on X11 all
// of them, since SDL hands it only one and the desktop then scales that.
void setIcons(SDL_Window* window, const std::vector<WindowIcon>& icons);

}  // namespace platform::sdl
