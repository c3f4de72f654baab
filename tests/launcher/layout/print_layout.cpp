// Prints where the launcher's controls lie in the window, in pixels, one
// control a line: ID X Y WIDTH HEIGHT (the picture, having no id, as -1).
#include <cstdio>

#include "launcher/launcher.h"

int main() {
  for (const platform::ControlTemplate& control : zandrix::launcherDialogTemplate().controls) {
    std::printf("%d %d %d %d %d\n", control.id, platform::dialogUnitsToPixelsX(control.x),
                platform::dialogUnitsToPixelsY(control.y),
                platform::dialogUnitsToPixelsX(control.width),
                platform::dialogUnitsToPixelsY(control.height));
  }
  std::printf("dialog 0 0 %d %d\n",
              platform::dialogUnitsToPixelsX(zandrix::launcherDialogTemplate().width),
              platform::dialogUnitsToPixelsY(zandrix::launcherDialogTemplate().height));
  return 0;
}
