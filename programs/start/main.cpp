// The program `start`: the launcher on a real window. It always ends with 0,
// whatever way its dialog was closed.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/levels/levels.h"
#include "launcher/installed_game.h"
#include "launcher/launcher.h"
#include "platform/files/process.h"
#include "platform/sdl/sdl_platform.h"
#include "programs/command_line.h"
#include "programs/replay_collection.h"

namespace {

constexpr const char* Usage =
    "usage: start [--data FOLDER --game PROGRAM [--replay FILE]] | --help | --version\n"
    "The Zandrix launcher: a small window with three buttons, Lands, Sokoban and\n"
    "Supaplex. Each starts the game program of that collection, lands/zandrix,\n"
    "sokoban/zandrix or supaplex/zandrix below the working directory, in its\n"
    "folder, and closes the launcher. Esc closes it without starting a game.\n"
    "\n"
    "  --data FOLDER --game PROGRAM\n"
    "             play the installed game: PROGRAM plays the collections shipped\n"
    "             in FOLDER, each in the working directory's folder of its name,\n"
    "             where the saved game and the player's own files stay\n"
    "  --replay FILE  with them: play the replay FILE in the collection it was\n"
    "             recorded in, without the launcher's window\n"
    "  --help     show this text and end\n"
    "  --version  show the version and end\n";

// The program the layer tries for a command line: its first word, with
// backslashes as slashes, without the ".exe", from the working directory.
std::string programTried(std::string_view commandLine) {
  std::string path(commandLine);
  // A quoted first word may hold spaces and ends at the next quote; an unquoted one ends at the
  // first space. Where the closing mark is missing, substr takes everything that is left.
  if (!path.empty() && path.front() == '"') {
    path = path.substr(1, path.find('"', 1) - 1);
  } else {
    path = path.substr(0, path.find(' '));
  }
  std::replace(path.begin(), path.end(), '\\', '/');
  constexpr std::string_view Exe = ".exe";
  // The size test comes first because the subtraction would wrap around on a path shorter than
  // four characters. For example, lands/zandrix.exe has 17 characters and is cut to the 13 of
  // lands/zandrix. The match is case-sensitive.
  if (path.size() >= Exe.size() && path.compare(path.size() - Exe.size(), Exe.size(), Exe) == 0) {
    path.resize(path.size() - Exe.size());
  }
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(path, error);
  // Without an absolute form the relative path is still good enough for the message.
  return error ? path : absolute.string();
}

// The rules let a failed start pass in silence; the player is told on
// stderr which program was missing, the dialog still closes as before.
bool startAndReport(std::string_view commandLine, std::string_view workingDirectory) {
  if (platform::startProcess(commandLine, workingDirectory)) return true;
  const std::string program = programTried(commandLine);
  // The cause is worked out afresh after the failed start: errno is read only when access has just
  // failed and set it. A program that is there and executable gets the general wording instead.
  const char* reason = access(program.c_str(), X_OK) == 0 ? "it could not be started"
                                                          : std::strerror(errno);
  std::cerr << "start: cannot start the game " << program << ": " << reason << '\n';
  return false;
}

// --data FOLDER --game PROGRAM [--replay FILE], in any order, and nothing else.
std::optional<zandrix::InstalledGame> takeInstalled(int& argc, char**& argv, bool& halfGiven,
                                                    std::optional<std::string>& replay) {
  std::optional<std::string> data, game;
  // Three words are the least that hold the program name, an option and its value. A lone --data
  // at the end therefore stays in argv, where main refuses it as unknown. An option given twice
  // keeps its last value.
  while (argc >= 3) {
    const std::string_view word = argv[1];
    if (word == "--data") {
      data = argv[2];
    } else if (word == "--game") {
      game = argv[2];
    } else if (word == "--replay") {
      replay = argv[2];
    } else {
      break;
    }
    // Moves the program name up to where the shortened argv will begin, once the value in that
    // slot has been copied. With start --data D --game G, argc goes from 5 to 3 to 1, and argv[0]
    // is still start.
    argv[2] = argv[0];
    argv += 2;
    argc -= 2;
  }
  // True when only one of --data and --game was given, or a replay without them; the caller has to
  // test it, since the result is empty both then and when no option was given.
  halfGiven = data.has_value() != game.has_value() || (replay && !data);
  if (!data || !game) return std::nullopt;
  std::error_code error;
  zandrix::InstalledGame installed;
  // Relative folders are resolved against the working directory now, because the game may be
  // started in a different one.
  installed.shared = std::filesystem::absolute(data.value_or(""), error);
  installed.program = std::filesystem::absolute(game.value_or(""), error);
  installed.player = std::filesystem::current_path(error);
  return installed;
}

// The copy an older launcher kept here: its programs go when they are ours.
zandrix::OldCopy oldCopy() {
  zandrix::OldCopy old;
  old.programName = "zandrix";
  old.launcherName = "start";
  std::error_code error;
  old.launcher = std::filesystem::read_symlink("/proc/self/exe", error);
  old.programMarker = "Zandrix_Param";
  // The same words stand in Usage, so this program's own file contains them.
  old.launcherMarker = "The Zandrix launcher";
  for (const char* path : zandrix::SaveSlotFiles) old.keep.emplace_back(path);
  old.keep.emplace_back(zandrix::SaveSlotJournalPath);
  old.keep.emplace_back(zandrix::SaveSlotLockPath);
  // Keeps only the file name: in a\b the backslash is at 1, so the name starts at 2. Without a
  // backslash, rfind gives npos, adding 1 wraps to 0, and the whole name stays.
  for (std::string& name : old.keep) name = name.substr(name.rfind('\\') + 1);
  return old;
}

int playReplay(const zandrix::InstalledGame& installed, const std::string& file) {
  const zandrix::replay_collection::ReplayStart start = zandrix::replay_collection::replayStart(installed, file);
  if (!start.target) {
    std::cerr << "start: " << start.whyNot << '\n';
    return 1;
  }
  // A failed start has already been reported on stderr, so only the status is left to give.
  return startAndReport(start.target->commandLine, start.target->workingDirectory) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  bool halfGiven = false;
  std::optional<std::string> replay;
  const std::optional<zandrix::InstalledGame> installed = takeInstalled(argc, argv, halfGiven, replay);
  // Tested before --help is looked at, so start --data D --help ends with the usage error.
  if (halfGiven) {
    std::cerr << "start: --data, --game and --replay go with --data and --game\n"
              << "Try 'start --help' for more information.\n";
    return zandrix::command_line::UsageError;
  }
  // Tests whether there is a status, not its value: --help gives 0 and still ends here.
  if (auto status = zandrix::command_line::answerWithoutArguments(argc, argv, "start", Usage)) {
    return *status;
  }
  zandrix::LaunchTargets targets = zandrix::launchTargets();
  if (installed) {
    std::string failure;
    if (!zandrix::makePlayerFolders(*installed, failure)) {
      std::cerr << "start: cannot make the folder " << failure << '\n';
      return 1;
    }
    zandrix::takeOverOldCopy(*installed, oldCopy());
    // A replay without an installed game was refused above, so this is the one place that plays
    // it, before any window is made.
    if (replay) return playReplay(*installed, *replay);
    targets = zandrix::installedLaunchTargets(*installed);
  }
  platform::sdl::SdlPlatform layer("start");
  if (!layer.hasDisplay()) return 1;
  return zandrix::runLauncher(layer, startAndReport, targets);
}
