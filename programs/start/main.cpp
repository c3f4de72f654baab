// The program `start`: the launcher on a real window. It takes no arguments
// and always ends with 0, whatever way its dialog was closed.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>

#include "launcher/launcher.h"
#include "platform/files/process.h"
#include "platform/sdl/sdl_platform.h"
#include "programs/command_line.h"

namespace {

constexpr const char* Usage =
    "usage: start [--help | --version]\n"
    "The Zandrix launcher: a small window with three buttons, Lands, Sokoban and\n"
    "Supaplex. Each starts the game program of that collection, lands/zandrix,\n"
    "sokoban/zandrix or supaplex/zandrix below the working directory, in its\n"
    "folder, and closes the launcher. Esc closes it without starting a game.\n"
    "\n"
    "  --help     show this text and end\n"
    "  --version  show the version and end\n";

// The program the layer tries for a command line: backslashes as slashes,
// without the ".exe", from the working directory.
std::string programTried(std::string_view commandLine) {
  std::string path(commandLine);
  std::replace(path.begin(), path.end(), '\\', '/');
  constexpr std::string_view Exe = ".exe";
  if (path.size() >= Exe.size() && path.compare(path.size() - Exe.size(), Exe.size(), Exe) == 0) {
    path.resize(path.size() - Exe.size());
  }
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return error ? path : absolute.string();
}

// The rules let a failed start pass in silence; the player is told on
// stderr which program was missing, the dialog still closes as before.
bool startAndReport(std::string_view commandLine, std::string_view workingDirectory) {
  if (platform::startProcess(commandLine, workingDirectory)) return true;
  const std::string program = programTried(commandLine);
  const char* reason = access(program.c_str(), X_OK) == 0 ? "it could not be started"
                                                          : std::strerror(errno);
  std::cerr << "start: cannot start the game " << program << ": " << reason << '\n';
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (auto status = zandrix::command_line::answerWithoutArguments(argc, argv, "start", Usage)) {
    return *status;
  }
  platform::sdl::SdlPlatform layer("start");
  if (!layer.hasDisplay()) return 1;
  return zandrix::runLauncher(layer, startAndReport);
}
