// The game program on Windows: the window of class "Zandrix_Param" on the
// system's own interfaces.
#include <windows.h>
#include <shellapi.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "game/shell/shell.h"
#include "platform/files/process.h"
#include "platform/files/windows/wide.h"
#include "platform/win32/win32_platform.h"
#include "programs/windows/answer.h"

namespace {

constexpr const char* Usage =
    "usage: zandrix [--replay FILE] | --help | --version\n"
    "Zandrix, an action and puzzle game. Plays the levels in the folder 'levels'\n"
    "below the working directory; the launcher 'start.exe' runs it in the folder\n"
    "of a collection. Only one copy of the game runs at a time: a second one\n"
    "brings the first to the front.\n"
    "\n"
    "  --replay FILE  play the replay FILE from its level's start (Tab plays it fast,\n"
    "             Esc stops it); then the level is yours to play\n"
    "  --help     show this text and end\n"
    "  --version  show the version and end\n"
    "\n"
    "In the game: F1 shows the controls, Esc opens the menu. F2 switches between\n"
    "assisted and classic play, F3 shows how the level is won, F5 keeps the\n"
    "attempt as a replay. F11 or Alt+Enter switches between the window and the\n"
    "full screen.\n";

// The argument at INDEX as the player typed it, in UTF-8: the narrow argv
// holds the system's code page, which cannot name every file.
std::string wideArgument(int index, const char* narrow) {
  int count = 0;
  LPWSTR* words = CommandLineToArgvW(GetCommandLineW(), &count);
  std::string argument = narrow;
  if (words != nullptr && index < count) argument = platform::windows::narrow(words[index]);
  LocalFree(static_cast<HLOCAL>(words));
  return argument;
}

// --replay FILE, at the front, is ours; it is taken off the words, and the
// rest answers as for every program.
std::optional<std::string> takeReplay(int& argc, char**& argv) {
  std::optional<std::string> replay;
  int consumed = 0;
  while (argc >= 3 && std::string_view(argv[1]) == "--replay") {
    replay = wideArgument(consumed + 2, argv[2]);
    consumed += 2;
    argv[2] = argv[0];
    argv += 2;
    argc -= 2;
  }
  return replay;
}

// The folder the game plays in is its collection's.
std::string collectionName() {
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::current_path(error);
  return error ? std::string() : platform::windows::narrow(folder.filename().wstring());
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<std::string> replayFile = takeReplay(argc, argv);
  if (auto status = zandrix::windows_answer::answerWithoutArguments(argc, argv, "zandrix", Usage)) {
    return *status;
  }
  zandrix::GameStart start;
  start.collection = collectionName();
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
