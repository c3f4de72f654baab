/*
 * Finds a window by title in the window manager's list and sends the root window a request to
 * activate it. bringWindowToFront opens its own display connection and replaces the process-wide
 * Xlib error handler while it works. The two helpers return an empty result when a property is
 * missing or has another type, so such windows simply do not match.
 */
#include "platform/sdl/raise_running.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstring>
#include <string>
#include <vector>

namespace platform::sdl {

namespace {

// The window manager's list of the windows it manages (EWMH).
std::vector<Window> managedWindows(Display* display) {
  // True asks only for an existing atom; None means that no client of this display has ever named
  // such a list.
  const Atom clientList = XInternAtom(display, "_NET_CLIENT_LIST", True);
  if (clientList == None) return {};
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  std::vector<Window> windows;
  if (XGetWindowProperty(display, DefaultRootWindow(display), clientList, 0, 4096, False,
                         XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
      data != nullptr && type == XA_WINDOW && format == 32) {
    // Xlib hands over format 32 items as longs, even where a long has 64 bits, so they can be read
    // as Window values.
    const auto* list = reinterpret_cast<const Window*>(data);
    windows.assign(list, list + count);
  }
  if (data) XFree(data);
  return windows;
}

std::string titleOf(Display* display, Window window) {
  const Atom name = XInternAtom(display, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  std::string title;
  // The length counts 32-bit units, so at most 1024 bytes of a title are read.
  if (XGetWindowProperty(display, window, name, 0, 256, False, utf8, &type, &format, &count, &after,
                         &data) == Success &&
      data != nullptr && type == utf8 && format == 8) {
    title.assign(reinterpret_cast<const char*>(data), count);
  }
  if (data) XFree(data);
  return title;
}

// Swallows the errors of a window that went away while it was looked at.
int ignoreErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace

bool bringWindowToFront(std::string_view title) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  // Xlib's default handler ends the program on an error such as a window closed since it was
  // listed.
  XErrorHandler previous = XSetErrorHandler(ignoreErrors);
  bool asked = false;
  const Atom activate = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
  for (Window window : managedWindows(display)) {
    if (titleOf(display, window) != title) continue;
    XEvent event;
    std::memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = activate;
    event.xclient.format = 32;
    event.xclient.data.l[0] = 2;  // asked for by the player, as from a taskbar
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    // Tells that the request was sent, not that the window manager granted it.
    asked = true;
    break;
  }
  // Waits until the server has handled the requests, so that late errors still meet ignoreErrors
  // and not the restored handler.
  XSync(display, False);
  XSetErrorHandler(previous);
  XCloseDisplay(display);
  return asked;
}

}  // namespace platform::sdl
