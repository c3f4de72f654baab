// The game program on a real window.
#include "game/shell/shell.h"
#include "platform/posix/process.h"
#ifdef _WIN32
#include "platform/win32/win32_platform.h"
using WindowLayer = platform::win32::Win32Platform;
#else
#include "platform/sdl/sdl_platform.h"
using WindowLayer = platform::sdl::SdlPlatform;
#endif

int main() {
  // Only one copy of the game runs: a second one ends at once, telling the
  // first nothing.
  std::unique_ptr<platform::InstanceLock> lock = platform::InstanceLock::acquire("Zandrix_Param");
  if (!lock) return 0;
  WindowLayer layer;
  platform::setCurrent(&layer);
  int code = zandrix::runGame();
  platform::setCurrent(nullptr);
  return code;
}
