// The program `start.exe`: the launcher as a dialog of the system's dialog
// manager. It always ends with 0, whatever way its dialog was closed.
//
// From the portable tree it plays where it lies. Installed, its folder is
// read-only to the player: the one installed game program plays each
// collection in the player's own folder %LOCALAPPDATA%\Zandrix\<collection>,
// where the saved game and the player's files stay, with the installed
// levels behind it. Nothing is copied there.
#include <windows.h>
#include <shellapi.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/levels/levels.h"
#include "launcher/launcher.h"
#include "launcher/installed_game.h"
#include "platform/win32/win32_platform.h"
#include "programs/replay_collection.h"
#include "programs/windows/answer.h"
#include "programs/windows/program_entry.h"

namespace {

constexpr const char* Usage =
    "usage: start [--replay FILE | --help | --version]\n"
    "The Zandrix launcher: a small window with three buttons, Lands, Sokoban and\n"
    "Supaplex. Each starts the game program of that collection, lands\\zandrix.exe,\n"
    "sokoban\\zandrix.exe or supaplex\\zandrix.exe, in its folder, and closes the\n"
    "launcher. Esc closes it without starting a game.\n"
    "\n"
    "From the portable folder the collections are those below the working\n"
    "directory. Installed, each collection keeps its saved game and the\n"
    "player's own files in %LOCALAPPDATA%\\Zandrix\\<collection>, and the\n"
    "installed game plays there. A replay FILE (.zrp) plays in the collection it\n"
    "was recorded in.\n"
    "\n"
    "  --help     show this text and end\n"
    "  --version  show the version and end\n";

std::filesystem::path localAppData() {
  wchar_t folder[MAX_PATH] = {};
  const DWORD length = GetEnvironmentVariableW(L"LOCALAPPDATA", folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return {};
  return std::filesystem::path(folder);
}

std::vector<std::string> saveSlotNames() {
  std::vector<std::string> names;
  for (const char* path : zandrix::SaveSlotFiles) names.emplace_back(path);
  names.emplace_back(zandrix::SaveSlotJournalPath);
  names.emplace_back(zandrix::SaveSlotLockPath);
  for (std::string& name : names) name = name.substr(name.rfind('\\') + 1);
  return names;
}

void refuse(const std::string& why) {
  MessageBoxW(nullptr, platform::windows::widen(why).c_str(), L"Zandrix", MB_OK | MB_ICONERROR);
}

// The installed game, played in the player's folder, which becomes the
// working directory; nothing when it cannot be had.
std::optional<zandrix::InstalledGame> enterPlayerFolder(const std::filesystem::path& installed) {
  const std::filesystem::path home = localAppData();
  if (home.empty()) {
    refuse("Zandrix cannot play: the system names no folder for your own files (%LOCALAPPDATA%).");
    return std::nullopt;
  }
  zandrix::InstalledGame game;
  game.program = installed / std::string(zandrix::GameProgramName);
  game.shared = installed;
  game.player = home / "Zandrix";
  std::string failure;
  if (!zandrix::makePlayerFolders(game, failure)) {
    refuse("Zandrix cannot make your folder " + platform::windows::narrow(std::filesystem::path(failure).wstring()) + ".");
    return std::nullopt;
  }
  // What an older launcher copied there goes; the saved games stay.
  zandrix::OldCopy old;
  old.programName = std::string(zandrix::GameProgramName);
  old.launcherName = "start.exe";
  old.launcher = installed / "start.exe";
  old.programMarker = platform::win32::WindowClassName;
  old.launcherMarker = "The Zandrix launcher";
  old.keep = saveSlotNames();
  zandrix::takeOverOldCopy(game, old);
  if (!SetCurrentDirectoryW(game.player.wstring().c_str())) return std::nullopt;
  return game;
}

// --replay FILE, at the front, is ours; it is taken off the words.
std::optional<std::string> takeReplay(int& argc, char**& argv) {
  if (argc < 3 || std::string_view(argv[1]) != "--replay") return std::nullopt;
  std::string replay = zandrix::windows_entry::wideArgument(2, argv[2]);
  argv[2] = argv[0];
  argv += 2;
  argc -= 2;
  return replay;
}

int playReplay(const zandrix::InstalledGame& game, const std::string& file) {
  const zandrix::replay_collection::ReplayStart start = zandrix::replay_collection::replayStart(game, file);
  if (!start.target) {
    refuse(start.whyNot);
    return 0;
  }
  if (!platform::startProcess(start.target->commandLine, start.target->workingDirectory)) {
    refuse("Zandrix cannot start the game " + platform::windows::narrow(game.program.wstring()) + ".");
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<std::string> replay = takeReplay(argc, argv);
  if (auto status = zandrix::windows_answer::answerWithoutArguments(argc, argv, "start", Usage)) {
    return *status;
  }
  const std::filesystem::path folder = zandrix::windows_entry::programFolder();
  zandrix::LaunchTargets targets = zandrix::launchTargets();
  if (!folder.empty() && zandrix::isInstalledTree(folder)) {
    const std::optional<zandrix::InstalledGame> game = enterPlayerFolder(folder);
    if (!game) return 0;
    if (replay) return playReplay(*game, *replay);
    targets = zandrix::installedLaunchTargets(*game);
  } else if (replay) {
    refuse("Zandrix plays a replay it is given only when installed: from this folder, start the game "
           "and open the replay with 'zandrix --replay FILE' in its collection.");
    return 0;
  }
  platform::win32::Win32Platform layer;
  return zandrix::runLauncher(layer, platform::startProcess, targets);
}
