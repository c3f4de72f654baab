// Start-up, the message loop and shut-down of the game program.
#include <cstdint>
#include <memory>
#include <optional>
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

// The slot only has to open; its content is the loader's business.
void probeSaveSlot(World& world) {
  platform::File slot = platform::File::open(SaveSlotPath, platform::File::Mode::Read);
  if (slot.isOpen()) world.saveSlotExists = 1;
}

// A save cut short between its renames that this start could not roll back:
// the old slot is still there to be put back, once the folder can be written.
void sayHalfCommittedSlot(Shell& shell, Then then) {
  ask(shell,
      "The saved game cannot be opened until the levels folder can be written: a save there "
      "was cut short.",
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
  shell.recorder.collection = start.collection;
  if (start.shellMade) start.shellMade(shared);
  auto procedure = [shared](const platform::Message& message) {
    return windowProcedure(*shared, message);
  };
  layer.setAnswerProcedure([shared](int answer) { answerRequest(*shared, answer); });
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
  if (slotWhole) probeSaveSlot(world);
  layer.showMainWindow();
  startSound(shell);
  // A box of this start (a cut save, "Game over !" from the first load) is
  // answered before the first screen is drawn and the timer runs.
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
  if (slotWhole) {
    begin();
  } else {
    sayHalfCommittedSlot(shell, begin);
  }
  return shared;
}

}  // namespace zandrix
