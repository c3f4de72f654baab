// The program `start`: the launcher on a real window. It takes no arguments
// and always ends with 0, whatever way its dialog was closed.
#include "launcher/launcher.h"
#include "platform/sdl/sdl_platform.h"

int main() {
  platform::sdl::SdlPlatform layer;
  platform::setCurrent(&layer);
  const int code = zandrix::runLauncher(layer);
  platform::setCurrent(nullptr);
  return code;
}
