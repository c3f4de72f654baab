// The game program on Windows: the window of class "Zandrix_Param" on the
// system's own interfaces.
#include <windows.h>
#include <shellapi.h>

#include <filesystem>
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
#include "platform/files/windows/wide.h"
#include "platform/win32/win32_platform.h"
#include "programs/collection_folder.h"
#include "programs/windows/answer.h"
#include "programs/windows/program_entry.h"

namespace {

constexpr const char* Usage =
    "usage: zandrix [--data FOLDER] [--replay FILE] [--open FILE] | --help | --version\n"
    "Zandrix, an action and puzzle game. Plays the levels in the folder 'levels'\n"
    "below the working directory; the launcher 'start.exe' runs it in the folder\n"
    "of a collection. Started outside any collection, it opens the launcher\n"
    "instead. Only one copy of the game runs at a time: a second one brings the\n"
    "first to the front.\n"
    "\n"
    "  --data FOLDER  play the installed collection FOLDER: its levels are read\n"
    "             where the working directory's 'levels' has none of that name,\n"
    "             and the saved game, replays and levels of your own stay in the\n"
    "             working directory\n"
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
    "In the game: F1 shows the controls, Esc opens the menu. F2 switches between\n"
    "assisted and classic play, F3 shows how the level is won, F5 keeps the\n"
    "attempt as a replay. F11 or Alt+Enter switches between the window and the\n"
    "full screen.\n";

// --data FOLDER, --replay FILE and --open FILE, at the front, are ours; they are taken
// off the words, and the rest answers as for every program.
struct Choices {
  std::optional<std::string> replay;
  std::optional<std::string> shared;
  std::optional<std::string> open;
};

Choices takeChoices(int& argc, char**& argv) {
  Choices choices;
  int consumed = 0;
  while (argc >= 3) {
    const std::string_view word = argv[1];
    if (word == "--replay") {
      choices.replay = zandrix::windows_entry::wideArgument(consumed + 2, argv[2]);
    } else if (word == "--open") {
      choices.open = zandrix::windows_entry::wideArgument(consumed + 2, argv[2]);
    } else if (word == "--data") {
      choices.shared = zandrix::windows_entry::wideArgument(consumed + 2, argv[2]);
    } else {
      break;
    }
    consumed += 2;
    argv[2] = argv[0];
    argv += 2;
    argc -= 2;
  }
  return choices;
}

// Installed, the launcher lies beside the game; in the portable folder,
// above the collection.
std::vector<zandrix::collection_folder::Launcher> launchers() {
  const std::filesystem::path here = zandrix::windows_entry::programFolder();
  if (here.empty()) return {};
  return {{here / "start.exe", here}, {here.parent_path() / "start.exe", here.parent_path()}};
}

}  // namespace

int main(int argc, char** argv) {
  const Choices choices = takeChoices(argc, argv);
  const std::optional<std::string>& replayFile = choices.replay;
  if (auto status = zandrix::windows_answer::answerWithoutArguments(argc, argv, "zandrix", Usage)) {
    return *status;
  }
  if (choices.shared) {
    if (std::optional<std::string> why = zandrix::collection_folder::enterShared(*choices.shared)) {
      zandrix::windows_answer::tellFailure("zandrix", *why);
      return 1;
    }
  } else if (!replayFile && !choices.open && !zandrix::collection_folder::isInCollection() &&
             zandrix::collection_folder::openLauncher(launchers())) {
    return 0;
  }
  zandrix::GameStart start;
  start.collection = zandrix::collection_folder::collectionName(choices.shared);
  // The menu's way back: the launcher the game would open outside a collection.
  start.shellMade = [](std::shared_ptr<zandrix::Shell> shell) {
    shell->openLauncher = [] { return zandrix::collection_folder::openLauncher(launchers()); };
  };
  if (choices.open) start.openFile = platform::absolutePath(*choices.open);
  if (replayFile) {
    zandrix::Replay replay;
    if (std::optional<std::string> why = zandrix::readReplayToPlay(*replayFile, replay)) {
      zandrix::windows_answer::tellFailure("zandrix", *why);
      return 1;
    }
    start.replay = std::move(replay);
    start.replayName = *replayFile;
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
  return zandrix::runGame(layer, std::move(start));
}
