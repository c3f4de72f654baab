// Start-up, the message loop and shut-down of the game program.
#include <cstdint>
#include <optional>

#include "game/levels/levels.h"
#include "game/render/render.h"
#include "game/shell/shell.h"
#include "platform/files/files.h"
#include "platform/platform.h"

namespace zandrix {

namespace {

constexpr uint32_t TickPeriodMs = 30;

void seedRandom(World& world, std::optional<uint32_t> seed) {
  platform::Platform& layer = platform::current();
  world.rng.seed(seed ? *seed : static_cast<uint32_t>(layer.secondsNow()));
}

// The slot only has to open; its content is the loader's business.
void probeSaveSlot(World& world) {
  platform::File slot = platform::File::open(SaveSlotPath, platform::File::Mode::Read);
  if (slot.isOpen()) world.saveSlotExists = 1;
}

// A saved game is resumed paused in the menu; otherwise level 1 plays at once.
void loadFirstLevel(World& world) {
  if (world.saveSlotExists) {
    loadLevel(world, SaveSlotLevel);
    world.paused = 1;
    world.menuShown = 1;
  } else {
    loadLevel(world, world.levelNumber);
  }
}

void drawFirstScreen(World& world) {
  if (world.menuShown) {
    drawMenu(world);
  } else {
    leaveMenuRedraw(world);
  }
}

}  // namespace

World& theWorld() {
  static World world;
  return world;
}

LastMessage& lastMessage() {
  static LastMessage message;
  return message;
}

int runGame(std::optional<uint32_t> seed) {
  platform::Platform& layer = platform::current();
  installShellHost();
  if (!layer.createMainWindow(WindowTitle, WindowOuterWidth, WindowOuterHeight, windowProcedure)) {
    return 0;
  }
  World& world = theWorld();
  // The world begins as at program start even when a run has gone before in
  // this process, so that every run starts alike.
  world.resetForStart();
  seedRandom(world, seed);
  loadIconBitmaps();
  recoverSaveSlot();
  probeSaveSlot(world);
  layer.showMainWindow();
  startSound();
  // A "Game over !" box from this first load is shown before the timer runs.
  loadFirstLevel(world);
  drawFirstScreen(world);
  layer.startTimer(TickPeriodMs);
  int code = layer.runMessageLoop();
  layer.stopTimer();
  return code;
}

}  // namespace zandrix
