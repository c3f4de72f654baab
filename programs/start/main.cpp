// The program `start`: the launcher on a real window. It takes no arguments
// and always ends with 0, whatever way its dialog was closed.
#include "launcher/launcher.h"
#ifdef _WIN32
#include "platform/win32/win32_platform.h"
using WindowLayer = platform::win32::Win32Platform;
#else
#include "platform/sdl/sdl_platform.h"
using WindowLayer = platform::sdl::SdlPlatform;
#endif

int main() {
  WindowLayer layer;
  platform::setCurrent(&layer);
  const int code = zandrix::runLauncher(layer);
  platform::setCurrent(nullptr);
  return code;
}
