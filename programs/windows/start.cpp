// The program `start.exe`: the launcher as a dialog of the system's dialog
// manager. It always ends with 0, whatever way its dialog was closed.
#include "launcher/launcher.h"
#include "platform/win32/win32_platform.h"
#include "programs/command_line.h"

namespace {

constexpr const char* Usage =
    "usage: start [--help | --version]\n"
    "The Zandrix launcher: a small window with three buttons, Lands, Sokoban and\n"
    "Supaplex. Each starts the game program of that collection, lands\\zandrix.exe,\n"
    "sokoban\\zandrix.exe or supaplex\\zandrix.exe below the working directory, in\n"
    "its folder, and closes the launcher. Esc closes it without starting a game.\n"
    "\n"
    "  --help     show this text and end\n"
    "  --version  show the version and end\n";

}  // namespace

int main(int argc, char** argv) {
  if (auto status = zandrix::command_line::answerWithoutArguments(argc, argv, "start", Usage)) {
    return *status;
  }
  platform::win32::Win32Platform layer;
  return zandrix::runLauncher(layer);
}
