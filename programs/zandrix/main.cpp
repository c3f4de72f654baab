// The game program on a real window.
#include <dirent.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>

#include "game/shell/shell.h"
#include "platform/files/files.h"
#include "platform/files/process.h"
#include "platform/sdl/raise_running.h"
#include "platform/sdl/sdl_platform.h"
#include "programs/command_line.h"

namespace {

constexpr const char* Usage =
    "usage: zandrix [--mute] | --help | --version\n"
    "Zandrix, an action and puzzle game. Plays the levels in the folder 'levels'\n"
    "below the working directory; the launcher 'start' runs it in the folder of a\n"
    "collection. Only one copy of the game runs at a time on a desktop.\n"
    "\n"
    "  --mute     play without sound (M in the game switches it back on)\n"
    "  --help     show this text and end\n"
    "  --version  show the version and end\n"
    "\n"
    "In the game: F1 shows the controls, Esc opens the menu, M mutes and unmutes,\n"
    "- and + set the volume in five steps.\n"
    "F11 or Alt+Enter switches between the window and full screen.\n"
    "\n"
    "Environment:\n"
    "  ZANDRIX_SCALE=N  show the window at scale N (1..16), never larger than the screen\n"
    "The choice of window or full screen, the scale, the volume and mute are kept in\n"
    "$XDG_CONFIG_HOME/zandrix/display (~/.config/zandrix/display without it).\n";

std::string absoluteLevelFolder() {
  std::error_code error;
  std::filesystem::path folder = std::filesystem::absolute("levels", error);
  return error ? std::string("levels") : folder.string();
}

// The rules answer a missing level with "Game over !" alone; the player who
// started the game from the wrong folder learns the reason here.
void reportUnreadableLevelFolder() {
  DIR* folder = opendir("levels");
  if (folder) {
    closedir(folder);
    return;
  }
  const int error = errno;
  std::cerr << "zandrix: cannot read the level folder " << absoluteLevelFolder() << ": "
            << std::strerror(error) << '\n';
}

}  // namespace

int main(int argc, char** argv) {
  // --mute, first of all, is ours; the rest answers as for every program.
  const bool muted = argc >= 2 && std::string_view(argv[1]) == "--mute";
  if (muted) {
    argv[1] = argv[0];
    ++argv;
    --argc;
  }
  if (auto status = zandrix::command_line::answerWithoutArguments(argc, argv, "zandrix", Usage)) {
    return *status;
  }
  platform::ignoreFileSizeLimitSignal();
  // Only one copy of the game runs on a desktop: a second one brings the
  // first to the front and ends. Another login of the same player plays on.
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const char* display = std::getenv("DISPLAY");
  std::unique_ptr<platform::InstanceLock> lock = platform::InstanceLock::acquire(
      platform::sessionLockName("Zandrix_Param", wayland ? wayland : "", display ? display : ""));
  if (!lock) {
    platform::sdl::bringWindowToFront(zandrix::WindowTitle);
    std::cerr << "zandrix: another copy of Zandrix is running; this one ends\n";
    return 0;
  }
  reportUnreadableLevelFolder();
  platform::sdl::SdlPlatform layer("zandrix", muted);
  if (!layer.hasDisplay()) return 1;
  return zandrix::runGame(layer);
}
