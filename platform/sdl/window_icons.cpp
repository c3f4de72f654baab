/*
 * Gives a window its icon in two passes: the largest usable picture goes through SDL, then every
 * usable one is written as an X11 property. Both passes skip pictures whose pixel count does not
 * match their size. The X11 pass has to come last, since SDL sets the same property on X11 and the
 * later write replaces the earlier.
 */
#include "platform/sdl/window_icons.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace platform::sdl {

namespace {

bool isWhole(const WindowIcon& icon) {
  // The sides are widened to size_t before multiplying, so a huge size cannot overflow int. A size
  // of 32 needs exactly 1024 pixels.
  return icon.size > 0 && icon.pixels.size() == static_cast<size_t>(icon.size) * static_cast<size_t>(icon.size);
}

// _NET_WM_ICON: width, height and the pixels of each picture in turn, each
// value a long, as Xlib takes 32-bit properties.
void setX11Icons(SDL_Window* window, const std::vector<WindowIcon>& icons) {
  SDL_SysWMinfo info;
  // SDL reads the version to learn which layout of the struct the caller was built with, so it
  // must be set before the query.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  std::vector<unsigned long> values;
  for (const WindowIcon& icon : icons) {
    if (!isWhole(icon)) continue;
    values.push_back(static_cast<unsigned long>(icon.size));
    values.push_back(static_cast<unsigned long>(icon.size));
    // Each 32-bit pixel widens to an unsigned long here. An icon of size 16 adds 2 + 256 = 258
    // values.
    values.insert(values.end(), icon.pixels.begin(), icon.pixels.end());
  }
  if (values.empty()) return;
  Display* display = info.info.x11.display;
  const Atom property = XInternAtom(display, "_NET_WM_ICON", False);
  XChangeProperty(display, info.info.x11.window, property, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(values.data()), static_cast<int>(values.size()));
  XFlush(display);
}

}  // namespace

void setIcons(SDL_Window* window, const std::vector<WindowIcon>& icons) {
  const WindowIcon* largest = nullptr;
  for (const WindowIcon& icon : icons) {
    if (isWhole(icon) && (!largest || icon.size > largest->size)) largest = &icon;
  }
  if (!largest) return;
  // SDL does not copy pixels handed over this way and wants them writable, so this copy must
  // outlive the surface.
  std::vector<uint32_t> pixels = largest->pixels;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), largest->size, largest->size, 32,
                                                            largest->size * 4, SDL_PIXELFORMAT_ARGB8888);
  if (surface) {
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
  }
  setX11Icons(window, icons);
}

}  // namespace platform::sdl
