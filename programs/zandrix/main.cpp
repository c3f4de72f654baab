// The game program on a real window.
#include <dirent.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "game/shell/shell.h"
#include "platform/files/files.h"
#include "platform/files/process.h"
#include "platform/sdl/raise_running.h"
#include "platform/sdl/sdl_platform.h"
#include "programs/collection_folder.h"
#include "launcher/icon/desktop_icon.h"
#include "programs/command_line.h"

namespace {

constexpr const char* Usage =
    "usage: zandrix [--data FOLDER] [--mute] [--select] [--replay FILE] [--open FILE] | --help | --version\n"
    "Zandrix, an action and puzzle game. Plays the levels in the folder 'levels'\n"
    "below the working directory; the launcher 'start' runs it in the folder of a\n"
    "collection. Started outside any collection, it opens the launcher instead.\n"
    "Only one copy of the game runs at a time on a desktop.\n"
    "\n"
    "  --data FOLDER  play the installed collection FOLDER: its levels are read\n"
    "             where the working directory's 'levels' has none of that name,\n"
    "             and the saved game, replays and levels of your own stay in the\n"
    "             working directory\n"
    "  --mute     play without sound (M in the game switches it back on)\n"
    "  --select   open the level select first (in assisted play)\n"
    "  --replay FILE  play the replay FILE from its level's start (Tab plays it fast,\n"
    "             Esc stops it); then the level is yours to play\n"
    "  --open FILE  play the Sokoban puzzles of the text file FILE (# wall, @ player,\n"
    "             + player on a goal, $ crate, * crate on a goal, . goal; several\n"
    "             puzzles to a file) in assisted play, from the first, instead of\n"
    "             the collection's levels; they are drawn with the Sokoban\n"
    "             collection's pictures, and a passed puzzle keeps no saved game\n"
    "  --help     show this text and end\n"
    "  --version  show the version and end\n"
    "\n"
    "In the game: F1 shows the controls, Esc opens the menu, M mutes and unmutes,\n"
    "- and + set the volume in five steps. F2 switches between assisted and classic\n"
    "play, F3 shows how the level is won, F5 keeps the attempt as a replay.\n"
    "F11 or Alt+Enter switches between the window and full screen.\n"
    "\n"
    "Environment:\n"
    "  ZANDRIX_SCALE=N  show the window at scale N (1..16), never larger than the screen\n"
    "The choice of window or full screen, the scale, the volume and mute are kept in\n"
    "$XDG_CONFIG_HOME/zandrix/display (~/.config/zandrix/display without it).\n";

// The rules answer a missing level with "Game over !" alone; the player who
// started the game from the wrong folder learns the reason here.
void reportUnreadableLevelFolder() {
  DIR* folder = opendir("levels");
  if (folder) {
    closedir(folder);
    return;
  }
  const int error = errno;
  std::cerr << "zandrix: cannot read the level folder " << platform::absolutePath("levels") << ": "
            << std::strerror(error) << '\n';
}

// Installed, the launcher's starter lies beside the game; in the
// distribution folder the launcher lies above the collection.
std::vector<zandrix::collection_folder::Launcher> launchers() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  const std::filesystem::path here = self.parent_path();
  return {{here / "zandrix-start", here}, {here.parent_path() / "start", here.parent_path()}};
}

// The desktop's icon, drawn at each size the desktop shows.
std::vector<platform::sdl::WindowIcon> windowIcons() {
  std::vector<platform::sdl::WindowIcon> icons;
  for (int size : {16, 24, 32, 48, 64, 128, 256}) {
    platform::png::RgbaImage image = zandrix::drawDesktopIcon(size);
    icons.push_back({size, std::move(image.pixels)});
  }
  return icons;
}

// --data FOLDER, --mute, --replay FILE and --open FILE, at the front, are ours; they are
// taken off the words, and the rest answers as for every program.
struct Choices {
  bool muted = false;
  bool select = false;
  std::optional<std::string> replay;
  std::optional<std::string> shared;
  std::optional<std::string> open;
};

Choices takeChoices(int& argc, char**& argv) {
  Choices choices;
  while (argc >= 2) {
    const std::string_view word = argv[1];
    int taken = 0;
    if (word == "--mute") {
      choices.muted = true;
      taken = 1;
    } else if (word == "--select") {
      choices.select = true;
      taken = 1;
    } else if (word == "--replay" && argc >= 3) {
      choices.replay = argv[2];
      taken = 2;
    } else if (word == "--open" && argc >= 3) {
      choices.open = argv[2];
      taken = 2;
    } else if (word == "--data" && argc >= 3) {
      choices.shared = argv[2];
      taken = 2;
    } else {
      break;
    }
    argv[taken] = argv[0];
    argv += taken;
    argc -= taken;
  }
  return choices;
}

}  // namespace

int main(int argc, char** argv) {
  const Choices choices = takeChoices(argc, argv);
  const bool muted = choices.muted;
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
  if (choices.shared) {
    if (std::optional<std::string> why = zandrix::collection_folder::enterShared(*choices.shared)) {
      std::cerr << "zandrix: " << *why << '\n';
      return 1;
    }
  } else if (!choices.replay && !choices.open && !zandrix::collection_folder::isInCollection() &&
             zandrix::collection_folder::openLauncher(launchers())) {
    return 0;
  }
  if (!choices.shared) reportUnreadableLevelFolder();
  zandrix::GameStart start;
  start.collection = zandrix::collection_folder::collectionName(choices.shared);
  start.openSelect = choices.select;
  // The menu's way back: the launcher the game would open outside a collection.
  start.shellMade = [](std::shared_ptr<zandrix::Shell> shell) {
    shell->openLauncher = [] { return zandrix::collection_folder::openLauncher(launchers()); };
  };
  // The file is named from where the player stands, before the game plays
  // in its collection's folder.
  if (choices.open) start.openFile = platform::absolutePath(*choices.open);
  if (choices.replay) {
    zandrix::Replay replay;
    if (std::optional<std::string> why = zandrix::readReplayToPlay(*choices.replay, replay)) {
      std::cerr << "zandrix: " << *why << '\n';
      return 1;
    }
    start.replay = std::move(replay);
    start.replayName = *choices.replay;
  }
  platform::sdl::SdlPlatform layer("zandrix", muted);
  if (!layer.hasDisplay()) return 1;
  layer.setWindowIcons(windowIcons());
  return zandrix::runGame(layer, std::move(start));
}
