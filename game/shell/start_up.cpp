// Start-up, the message loop and shut-down of the game program.
#include <cerrno>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "game/levels/levels.h"
#include "game/progress/progress.h"
#include "game/render/render.h"
#include "game/shell/shell.h"
#include "platform/files/files.h"
#include "platform/platform.h"

namespace zandrix {

namespace {


void seedRandom(Shell& shell, std::optional<uint32_t> seed) {
  shell.world.rng.seed(seed ? *seed : static_cast<uint32_t>(shell.layer.secondsNow()));
}

// The slot only has to be readable; its content is the loader's business.
// One that stands but cannot be read is kept from being saved over: it may
// read again once the disk or its rights are mended.
// 0, or the errno of the read that failed.
int probeSaveSlot(Shell& shell) {
  if (const int failure = saveSlotReadFailure()) {
    shell.slotKeptUnread = true;
    return failure;
  }
  platform::File slot = platform::File::open(SaveSlotPath, platform::File::Mode::Read);
  if (slot.isOpen()) shell.world.saveSlotExists = 1;
  return 0;
}

std::string readFailureReason(int error) {
  if (error == EACCES || error == EPERM) return "reading it is not allowed";
  return platform::failureReason(error);
}

void sayUnreadSlot(Shell& shell, int failure) {
  shell.layer.messageBox("The saved game cannot be read: " + readFailureReason(failure) +
                             ".\nIt is kept as it is: a level passed does not save over it, and \"Save\" "
                             "asks first.",
                         "Zandrix...", platform::BoxButtons::Ok);
}


// A saved game is resumed paused in the menu; otherwise level 1 plays at once.
void loadFirstLevel(Shell& shell) {
  World& world = shell.world;
  if (world.saveSlotExists) {
    loadLevelOrSayGameOver(shell, SaveSlotLevel);
    world.paused = 1;
    world.menuShown = 1;
  } else {
    loadLevelOrSayGameOver(shell, world.levelNumber);
  }
}

void showFirstScreen(Shell& shell) {
  if (shell.world.menuShown) {
    showMenu(shell);
  } else {
    showMenuLeft(shell);
  }
}

}  // namespace

void sayHalfCommittedSlot(Shell& shell) {
  shell.layer.messageBox(
      "The saved game cannot be opened until the levels folder can be written: a save there "
      "was cut short.",
      "Zandrix...", platform::BoxButtons::Ok);
}

World& theWorld() {
  static World world;
  return world;
}

int runGame(platform::Platform& layer, std::optional<uint32_t> seed) {
  GameStart start;
  start.seed = seed;
  return runGame(layer, std::move(start));
}

int runGame(platform::Platform& layer, GameStart start) {
  const std::optional<uint32_t> seed = start.seed;
  // The procedure shares the shell: the layer may hold it beyond this call,
  // and the aids' record of the attempt is the same one the loop below sees.
  const auto shared = std::make_shared<Shell>(Shell{theWorld(), layer});
  Shell& shell = *shared;
  shell.aids.on = layer.assistedPlay();
  shell.recorder.collection = start.collection;
  if (start.shellMade) start.shellMade(shared);
  auto procedure = [shared](const platform::Message& message) {
    return windowProcedure(*shared, message);
  };
  if (!layer.createMainWindow(WindowTitle, WindowOuterWidth, WindowOuterHeight, procedure)) {
    return 0;
  }
  World& world = shell.world;
  // The world begins as at program start even when a run has gone before in
  // this process, so that every run starts alike.
  world.resetForStart();
  seedRandom(shell, seed);
  applyPlayChoices(shell);
  loadIconBitmaps();
  const bool slotWhole = recoverSaveSlot();
  recoverProgress();
  // The old slot of a cut save is kept alike until the player has seen it.
  shell.slotKeptUnread = !slotWhole;
  const int slotUnread = slotWhole ? probeSaveSlot(shell) : 0;
  layer.showMainWindow();
  startSound(layer);
  if (!slotWhole) sayHalfCommittedSlot(shell);
  if (slotUnread != 0) sayUnreadSlot(shell, slotUnread);
  // A "Game over !" box from this first load is shown before the timer runs.
  if (start.replay) {
    startReplay(shell, std::move(*start.replay), start.replayName, false);
  } else {
    loadFirstLevel(shell);
    showFirstScreen(shell);
  }
  layer.startTimer(tickPeriodMs(shell));
  int code = layer.runMessageLoop();
  layer.stopTimer();
  return code;
}

}  // namespace zandrix
