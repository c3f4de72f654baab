// The game program on Windows: the window of class "Zandrix_Param" on the
// system's own interfaces.
#include "game/shell/shell.h"
#include "platform/files/process.h"
#include "platform/win32/win32_platform.h"
#include "programs/windows/answer.h"

namespace {

constexpr const char* Usage =
    "usage: zandrix [--help | --version]\n"
    "Zandrix, an action and puzzle game. Plays the levels in the folder 'levels'\n"
    "below the working directory; the launcher 'start.exe' runs it in the folder\n"
    "of a collection. Only one copy of the game runs at a time: a second one\n"
    "brings the first to the front.\n"
    "\n"
    "  --help     show this text and end\n"
    "  --version  show the version and end\n"
    "\n"
    "In the game: F1 shows the controls, Esc opens the menu, F11 or Alt+Enter\n"
    "switches between the window and the full screen.\n";

}  // namespace

int main(int argc, char** argv) {
  if (auto status = zandrix::windows_answer::answerWithoutArguments(argc, argv, "zandrix", Usage)) {
    return *status;
  }
  // Only one copy of the game runs: a second one brings the first to the
  // front and ends. The lock is the window class, as the rules have it.
  std::unique_ptr<platform::InstanceLock> lock =
      platform::InstanceLock::acquire(platform::win32::WindowClassName);
  if (!lock) {
    platform::win32::bringRunningGameToFront();
    return 0;
  }
  platform::win32::Win32Platform layer;
  return zandrix::runGame(layer);
}
