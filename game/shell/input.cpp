// Keyboard and mouse in play: the KeyTable, Esc, F1, the restart after death,
// the exit question and the editor's clicks.
#include <cstdint>
#include <optional>

#include "game/grid/grid.h"
#include "game/levels/levels.h"
#include "game/shell/shell.h"
#include "platform/platform.h"

namespace zandrix {

namespace {

constexpr uint32_t RestartDelayMs = 5000;

uint32_t lastKey() { return lastMessage().wParam; }
uint32_t lastMouseX() { return lastMessage().lParam & 0xFFFFu; }
uint32_t lastMouseY() { return lastMessage().lParam >> 16; }

std::optional<KeyEntry> keyEntryFor(uint32_t key) {
  switch (key) {
    case platform::vk::Left: return keyLeft;
    case platform::vk::Right: return keyRight;
    case platform::vk::Up: return keyUp;
    case platform::vk::Down: return keyDown;
    case platform::vk::Space: return keySpace;
    case platform::vk::Return: return keyEnter;
    default: return std::nullopt;
  }
}

void setKeyEntry(World& world, uint32_t key, int value) {
  if (auto entry = keyEntryFor(key)) world.keys[static_cast<size_t>(*entry)] = value;
}

// The world stands still while the box is open.
void showControlsPaused(World& world) {
  world.paused = 1;
  showControls(world);
  world.paused = 0;
}

// The tick counts wrap, so the elapsed time is their unsigned difference.
bool restartDelayOver(const World& world) {
  return platform::current().tickCount() - world.deathTime > RestartDelayMs;
}

void restartLevel(World& world) {
  if (world.gridMode) {
    gridRestart(world);
  } else {
    loadLevel(world, world.levelNumber);
  }
}

// While the player is dead every key press clears the keys; the first one
// after the delay restarts the level.
void deadKeyPress(World& world) {
  world.clearKeys();
  if (!restartDelayOver(world)) return;
  world.deathTime = 0;
  restartLevel(world);
}

void gameKeyDown(World& world) {
  // Key presses while a box of the game is open are not play.
  if (world.paused) return;
  uint32_t key = lastKey();
  setKeyEntry(world, key, 1);
  if (key == platform::vk::F1) showControlsPaused(world);
  if (world.playerDead) deadKeyPress(world);
}

void gameKeyUp(World& world) {
  if (world.paused) return;
  setKeyEntry(world, lastKey(), 0);
}

void gameLeftButton(World& world) {
  if (world.gridMode && world.editorTile >= 0) editorClick(world, lastMouseX(), lastMouseY());
}

}  // namespace

void onEscape(World& world) {
  if (!world.menuShown) {
    world.paused = 1;
    world.menuShown = 1;
    drawMenu(world);
    return;
  }
  // The passed menu is left only through one of its commands.
  if (world.levelPassed) return;
  leaveMenu(world);
}

void gameInput(World& world, InputKind kind) {
  switch (kind) {
    case InputKind::KeyDown: gameKeyDown(world); break;
    case InputKind::KeyUp: gameKeyUp(world); break;
    case InputKind::LeftButton: gameLeftButton(world); break;
    case InputKind::MouseMove:
    case InputKind::RightButton: break;
  }
}

bool confirmExit(World& world) {
  int pausedBefore = world.paused;
  world.paused = 1;
  platform::BoxAnswer answer =
      platform::current().messageBox("Exit ?", WindowTitle, platform::BoxButtons::YesNo);
  if (answer == platform::BoxAnswer::Yes) return true;
  world.paused = pausedBefore;
  return false;
}

void showControls(World&) {
  platform::current().messageBox(
      "Cursor - Move player\nEnter - Fire\nSpace - Set/Detonated Bomb\nEsc - Pause/Menu",
      "Controls...", platform::BoxButtons::Ok);
}

void leaveMenu(World& world) {
  world.paused = 0;
  world.menuShown = 0;
  leaveMenuRedraw(world);
}

}  // namespace zandrix
