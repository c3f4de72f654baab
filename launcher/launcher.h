// The launcher: one small dialog with the splash picture and three buttons,
// each starting the game program of one collection in that collection's
// folder. The launcher ends after one button, Esc or the close box.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "platform/gui/ui.h"
#include "platform/platform.h"
#include "platform/files/process.h"

namespace zandrix {

constexpr int LauncherDialogResource = 102;
constexpr int LandsButton = 1004;
constexpr int SokobanButton = 1005;
constexpr int SupaplexButton = 1003;
constexpr int VersionText = 1006;

// The collections, each a folder beside the launcher holding its own game
// program and levels. The build's distribution and install rules and the
// tests read this one list.
constexpr std::array<std::string_view, 3> Collections = {"lands", "sokoban", "supaplex"};

// The game program's name inside a collection's folder.
constexpr std::string_view GameProgramName = "zandrix.exe";

// One collection: the button that starts it, the program's command line and
// its working directory, both relative to the launcher's working directory.
struct LaunchTarget {
  int buttonId;
  std::string commandLine;
  std::string workingDirectory;
};

// The portable tree's targets: each collection's own program in its folder.
const std::array<LaunchTarget, 3>& launchTargets();
using LaunchTargets = std::array<LaunchTarget, 3>;

// Dialog 102: 189 x 163 dialog units, no caption, the controls in template order.
const platform::DialogTemplate& launcherDialogTemplate();

// Starts a program; the default is the layer's process start.
using ProcessStarter = std::function<bool(std::string_view commandLine,
                                          std::string_view workingDirectory)>;

class LauncherDialog : public platform::DialogProcedure {
 public:
  explicit LauncherDialog(ProcessStarter starter = platform::startProcess,
                          LaunchTargets targets = launchTargets());

  void onInit(platform::DialogHandle& dialog) override;
  void onCommand(platform::DialogHandle& dialog, int id) override;

 private:
  ProcessStarter starter_;
  LaunchTargets targets_;
};

// The launcher's start-up: runs dialog 102 as a window of its own with icon
// 128, once. Whatever the dialog's result, the launcher ends with 0.
int runLauncher(platform::Platform& platform, ProcessStarter starter = platform::startProcess,
                LaunchTargets targets = launchTargets());
// The same dialog without waiting, for a layer whose loop is driven from
// outside (the page): `ended` runs once the dialog has ended.
void startLauncher(platform::Platform& platform, ProcessStarter starter, std::function<void()> ended,
                   LaunchTargets targets = launchTargets());

}  // namespace zandrix
