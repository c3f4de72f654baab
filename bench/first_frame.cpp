// zandrix-first-frame PROGRAM [ARGUMENT...]: starts the game and tells how
// long its window took to show the first frame of a sprite level, watched
// from another client of the same X display. Prints "PID MILLISECONDS" and
// leaves the game running for the caller to measure further and end; prints
// "PID -" when no frame showed within five seconds.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// The status line's "Health" is drawn in this colour on every sprite level.
constexpr unsigned long StatusRed = 0x800000;
constexpr int StatusRows = 20;

bool namedZandrix(Display* display, Window window) {
  char* name = nullptr;
  if (!XFetchName(display, window, &name) || !name) return false;
  const bool match = std::strncmp(name, "Zandrix", 7) == 0;
  XFree(name);
  return match;
}

// The first viewable window below root whose name starts with "Zandrix".
Window findGameWindow(Display* display, Window root) {
  Window parent = 0;
  Window rootReturn = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, root, &rootReturn, &parent, &children, &count)) return 0;
  Window found = 0;
  for (unsigned int k = 0; k < count && !found; ++k) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, children[k], &attributes)) continue;
    if (attributes.map_state != IsViewable) continue;
    found = namedZandrix(display, children[k]) ? children[k] : findGameWindow(display, children[k]);
  }
  if (children) XFree(children);
  return found;
}

bool showsStatusLine(Display* display, Window window) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes) || attributes.height <= StatusRows) {
    return false;
  }
  XImage* image = XGetImage(display, window, 0, attributes.height - StatusRows, attributes.width,
                            StatusRows, AllPlanes, ZPixmap);
  if (!image) return false;
  bool found = false;
  for (int y = 0; y < StatusRows && !found; ++y) {
    for (int x = 0; x < attributes.width && !found; ++x) {
      found = (XGetPixel(image, x, y) & 0xFFFFFF) == StatusRed;
    }
  }
  XDestroyImage(image);
  return found;
}

int ignoreErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: zandrix-first-frame PROGRAM [ARGUMENT...]\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "zandrix-first-frame: cannot open the display\n");
    return 1;
  }
  // Windows come and go while they are looked at.
  XSetErrorHandler(ignoreErrors);
  const Clock::time_point start = Clock::now();
  const pid_t child = fork();
  if (child < 0) return 1;
  if (child == 0) {
    // The game's output goes nowhere, so that a caller reading this
    // program's answer is not kept waiting by the game.
    const int quiet = open("/dev/null", O_WRONLY);
    if (quiet >= 0) {
      dup2(quiet, STDOUT_FILENO);
      dup2(quiet, STDERR_FILENO);
      close(quiet);
    }
    execvp(argv[1], argv + 1);
    _exit(127);
  }
  const Window root = DefaultRootWindow(display);
  while (Clock::now() - start < std::chrono::seconds(5)) {
    const Window window = findGameWindow(display, root);
    if (window && showsStatusLine(display, window)) {
      const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
      std::printf("%d %lld\n", static_cast<int>(child), static_cast<long long>(elapsed.count()));
      XCloseDisplay(display);
      return 0;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  std::printf("%d -\n", static_cast<int>(child));
  XCloseDisplay(display);
  return 0;
}
