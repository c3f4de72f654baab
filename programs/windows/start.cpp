// The program `start.exe`: the launcher as a dialog of the system's dialog
// manager. It always ends with 0, whatever way its dialog was closed.
//
// From the portable tree it plays where it lies. Installed, its folder is
// read-only to the player, so it plays from the player's own copy in
// %LOCALAPPDATA%\Zandrix, brought up to date from the installed tree first
// without ever touching a saved game.
#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/levels/levels.h"
#include "launcher/launcher.h"
#include "launcher/player_copy.h"
#include "platform/win32/win32_platform.h"
#include "programs/windows/answer.h"

namespace {

constexpr const char* Usage =
    "usage: start [--help | --version]\n"
    "The Zandrix launcher: a small window with three buttons, Lands, Sokoban and\n"
    "Supaplex. Each starts the game program of that collection, lands\\zandrix.exe,\n"
    "sokoban\\zandrix.exe or supaplex\\zandrix.exe, in its folder, and closes the\n"
    "launcher. Esc closes it without starting a game.\n"
    "\n"
    "From the portable folder the collections are those below the working\n"
    "directory. Installed, the launcher plays from the player's own copy in\n"
    "%LOCALAPPDATA%\\Zandrix, which it brings up to date from the installed\n"
    "game at every start; a saved game there is never touched.\n"
    "\n"
    "  --help     show this text and end\n"
    "  --version  show the version and end\n";

std::filesystem::path launcherFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      return std::filesystem::path(path).parent_path();
    }
    path.resize(path.size() * 2);
  }
}

std::filesystem::path localAppData() {
  wchar_t folder[MAX_PATH] = {};
  const DWORD length = GetEnvironmentVariableW(L"LOCALAPPDATA", folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return {};
  return std::filesystem::path(folder);
}

std::vector<std::string> saveSlotNames() {
  std::vector<std::string> names;
  for (const char* path : zandrix::SaveSlotFiles) {
    const std::string file(path);
    names.push_back(file.substr(file.rfind('\\') + 1));
  }
  return names;
}

void refuse(const std::string& why) {
  MessageBoxW(nullptr, platform::windows::widen(why).c_str(), L"Zandrix", MB_OK | MB_ICONERROR);
}

// Into the player's copy of an installed game; false when it cannot be had.
bool enterPlayerCopy(const std::filesystem::path& installed) {
  const std::filesystem::path home = localAppData();
  if (home.empty()) {
    refuse("Zandrix cannot play: the system names no folder for your own files (%LOCALAPPDATA%).");
    return false;
  }
  zandrix::PlayerCopy copy;
  copy.installed = installed;
  copy.player = home / "Zandrix";
  for (std::string_view collection : zandrix::Collections) copy.collections.emplace_back(collection);
  copy.gameProgram = std::string(zandrix::GameProgramName);
  copy.saveSlot = saveSlotNames();
  std::string failure;
  if (!zandrix::refreshPlayerCopy(copy, failure)) {
    refuse("Zandrix cannot prepare your copy of the game: " + failure + ".");
    return false;
  }
  return SetCurrentDirectoryW(copy.player.wstring().c_str()) != 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (auto status = zandrix::windows_answer::answerWithoutArguments(argc, argv, "start", Usage)) {
    return *status;
  }
  const std::filesystem::path folder = launcherFolder();
  if (!folder.empty() && zandrix::isInstalledTree(folder) && !enterPlayerCopy(folder)) return 0;
  platform::win32::Win32Platform layer;
  return zandrix::runLauncher(layer);
}
