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
#include "game/shell/screens.h"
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

void sayUnreadSlot(Shell& shell, int failure, Then then) {
  ask(shell,
      "The saved game cannot be read: " + readFailureReason(failure) +
          ".\nIt is kept as it is: a level passed does not save over it, and \"Save\" asks first.",
      "Zandrix...", platform::BoxButtons::Ok, [then = std::move(then)](platform::BoxAnswer) { then(); });
}

void showFirstScreen(Shell& shell) {
  if (shell.world.menuShown) {
    showMenu(shell);
  } else {
    showMenuLeft(shell);
  }
}

// A saved game is resumed paused in the menu; otherwise level 1 plays at once.
// A "Game over !" box of this first load is answered before the first
// screen is drawn and the timer runs.
void loadFirstLevel(Shell& shell, Then then) {
  World& world = shell.world;
  if (world.saveSlotExists && !shell.built.only) {
    loadLevelOrSayGameOver(shell, SaveSlotLevel, [&shell, then = std::move(then)] {
      shell.world.paused = 1;
      shell.world.menuShown = 1;
      showFirstScreen(shell);
      then();
    });
  } else {
    loadLevelOrSayGameOver(shell, world.levelNumber, [&shell, then = std::move(then)] {
      showFirstScreen(shell);
      then();
    });
  }
}

}  // namespace

void sayHalfCommittedSlot(Shell& shell, Then then) {
  ask(shell,
      "The saved game cannot be opened until the levels folder can be written: a save there "
      "was cut short.",
      "Zandrix...", platform::BoxButtons::Ok, [then = std::move(then)](platform::BoxAnswer) {
        if (then) then();
      });
}

int runGame(platform::Platform& layer, std::optional<uint32_t> seed) {
  GameStart start;
  start.seed = seed;
  return runGame(layer, std::move(start));
}

int runGame(platform::Platform& layer, GameStart start) {
  if (!startGame(layer, std::move(start))) return 0;
  int code = layer.runMessageLoop();
  endGame(layer);
  return code;
}

void endGame(platform::Platform& layer) {
  layer.stopTimer();
  layer.setAnswerProcedure(nullptr);
}

std::shared_ptr<Shell> startGame(platform::Platform& layer, GameStart start) {
  const std::optional<uint32_t> seed = start.seed;
  // The procedure shares the shell: the layer may hold it beyond this call,
  // and the aids' record of the attempt is the same one the loop below sees.
  std::shared_ptr<World> played = start.world ? start.world : std::make_shared<World>();
  const auto shared = std::make_shared<Shell>(Shell{*played, layer});
  shared->ownedWorld = std::move(played);
  Shell& shell = *shared;
  shell.aids.on = layer.assistedPlay();
  readBindings(shell);
  shell.recorder.collection = start.collection;
  if (start.shellMade) start.shellMade(shared);
  auto procedure = [shared](const platform::Message& message) {
    const bool result = windowProcedure(*shared, message);
    tellWhereTabGoes(*shared);
    return result;
  };
  layer.setAnswerProcedure([shared](int answer) {
    answerRequest(*shared, answer);
    tellWhereTabGoes(*shared);
  });
  if (!layer.createMainWindow(WindowTitle, WindowOuterWidth, WindowOuterHeight, procedure)) {
    return nullptr;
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
  startSound(shell);
  // A box of this start (a cut save, a slot that cannot be read, "Game
  // over !" from the first load) is answered before the first screen is
  // drawn and the timer runs.
  auto begin = [&layer, &shell, replay = std::make_shared<std::optional<Replay>>(std::move(start.replay)),
                name = start.replayName, openFile = start.openFile, select = start.openSelect] {
#ifndef ZANDRIX_WITHOUT_EDITOR
    if (!openFile.empty()) {
      openPuzzleFile(shell, openFile,
                     [&layer, &shell] { loadFirstLevel(shell, [&layer, &shell] { layer.startTimer(tickPeriodMs(shell)); }); });
      return;
    }
#else
    static_cast<void>(openFile);
#endif
    if (*replay) {
      startReplay(shell, std::move(**replay), name, false);
      layer.startTimer(tickPeriodMs(shell));
    } else {
      loadFirstLevel(shell, [&layer, &shell, select] {
        // The select is assisted play's; classic play starts as the rules do.
        if (select && shell.aids.on) openLevelSelect(shell);
        layer.startTimer(tickPeriodMs(shell));
      });
    }
  };
  if (!slotWhole) {
    sayHalfCommittedSlot(shell, begin);
  } else if (slotUnread != 0) {
    sayUnreadSlot(shell, slotUnread, begin);
  } else {
    begin();
  }
  return shared;
}

}  // namespace zandrix
