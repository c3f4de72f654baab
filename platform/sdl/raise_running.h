// A second copy of the game, before it ends, brings the first one's window
// to the front, where the window system lets a program ask for that.
#pragma once

#include <string_view>

namespace platform::sdl {

// Asks the window manager of this X display to activate the window of that
// exact title (restoring it when minimised), as a taskbar does; false when
// there is no X display, no window manager listing its windows, or no such
// window. Wayland lets no program raise another's window: nothing happens.
bool bringWindowToFront(std::string_view title);

}  // namespace platform::sdl
