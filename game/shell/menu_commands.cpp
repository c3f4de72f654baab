// The menu's commands, chosen with the mouse, and its keys.
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "game/grid/grid.h"
#include "game/levels/levels.h"
#include "game/shell/shell.h"
#include "game/world/layout.h"
#include "platform/platform.h"

namespace zandrix {

namespace {

constexpr int32_t LastSubLevel = GridPackLevels - 1;
constexpr const char* MenuCaption = "Zandrix";

// The vertical bands of the menu's boxes, bounds included.
enum class MenuItem { None, Quality, ControlsHelp, CheatCodes, RestartOrNext, Open, Save, NewGame, Continue };

// In row order, as the menu draws them.
constexpr MenuItem rowItems[layout::MenuRows] = {
    MenuItem::Quality, MenuItem::ControlsHelp, MenuItem::CheatCodes, MenuItem::RestartOrNext,
    MenuItem::Open,    MenuItem::Save,         MenuItem::NewGame,    MenuItem::Continue,
};

// A box's band is its rectangle, bounds included; x and y are unsigned, so a
// click left of or above the client area is far outside.
MenuItem itemAt(uint32_t x, uint32_t y) {
  for (int row = 0; row < layout::MenuRows; ++row) {
    const Rect box = layout::menuBox(row);
    const bool across = x >= uint32_t(box.l) && x <= uint32_t(box.r);
    if (across && y >= uint32_t(box.t) && y <= uint32_t(box.b)) return rowItems[row];
  }
  return MenuItem::None;
}

bool askYesNo(std::string_view question) {
  return platform::current().messageBox(question, MenuCaption, platform::BoxButtons::YesNo) ==
         platform::BoxAnswer::Yes;
}

void loadAndLeave(World& world, int32_t level) {
  loadLevel(world, level);
  leaveMenu(world);
}

// There is no level after the largest number; its load fails as any other
// missing level does instead of overflowing the number.
int32_t followingLevel(int32_t level) {
  return level == std::numeric_limits<int32_t>::max() ? level : level + 1;
}

void nextLevel(World& world) {
  if (world.gridMode && world.subLevel < LastSubLevel) {
    ++world.subLevel;
    gridRestart(world);
  } else {
    world.levelNumber = followingLevel(world.levelNumber);
    loadLevel(world, world.levelNumber);
  }
  leaveMenu(world);
}

void restartLevel(World& world) {
  if (world.gridMode) {
    gridRestart(world);
  } else {
    loadLevel(world, world.levelNumber);
  }
  leaveMenu(world);
}

void openSaveSlot(World& world) {
  if (!world.saveSlotExists) return;
  if (askYesNo("Open user level ?")) {
    loadAndLeave(world, SaveSlotLevel);
  } else {
    drawMenu(world);
  }
}

void saveToSlot(World& world) {
  if (world.playerDead) return;
  if (!askYesNo("Save user level ?")) {
    drawMenu(world);
    return;
  }
  const SaveReport report = saveSlot(world, SaveSlotPath);
  // "Ok !" only for a slot that is on the disk whole (a refused save touches
  // nothing and the rules greet it alike); a failed one keeps the menu open
  // so that the player can try again or play on unsaved.
  if (report.outcome == SaveReport::Outcome::Failed) {
    platform::current().messageBox("Could not save the game: " + report.reason + ".", "Saving...",
                                   platform::BoxButtons::Ok);
    drawMenu(world);
    return;
  }
  platform::current().messageBox("Ok !", "Saving...", platform::BoxButtons::Ok);
  leaveMenu(world);
}

void newGame(World& world) {
  if (!askYesNo("Start new game ?")) {
    drawMenu(world);
    return;
  }
  world.levelNumber = 1;
  loadAndLeave(world, 1);
}

void continueGame(World& world) {
  if (world.playerDead || world.levelPassed) return;
  leaveMenu(world);
}

// The quality shown, 16 - frameSkip, rises by one per click and wraps to 0.
void nextQuality(World& world) {
  if (world.frameSkip <= 0) {
    world.frameSkip = 16;
  } else {
    --world.frameSkip;
  }
  drawMenu(world);
}

void runMenuItem(World& world, MenuItem item) {
  switch (item) {
    case MenuItem::None: break;
    case MenuItem::Quality: nextQuality(world); break;
    case MenuItem::ControlsHelp: showControls(world); break;
    case MenuItem::CheatCodes: openCheatDialog(world); break;
    case MenuItem::RestartOrNext:
      if (world.levelPassed) {
        nextLevel(world);
      } else {
        restartLevel(world);
      }
      break;
    case MenuItem::Open: openSaveSlot(world); break;
    case MenuItem::Save: saveToSlot(world); break;
    case MenuItem::NewGame: newGame(world); break;
    case MenuItem::Continue: continueGame(world); break;
  }
}

}  // namespace

void menuInput(World& world, InputKind kind) {
  const LastMessage& message = lastMessage();
  if (kind == InputKind::KeyDown && message.wParam == platform::vk::F1) {
    showControls(world);
  } else if (kind == InputKind::LeftButton) {
    runMenuItem(world, itemAt(message.lParam & 0xFFFFu, message.lParam >> 16));
  }
}

}  // namespace zandrix
