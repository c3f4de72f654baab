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
void showControlsPaused(Shell& shell) {
  shell.world.paused = 1;
  showControls(shell);
  shell.world.paused = 0;
}

// The clock wraps, so the elapsed time is the unsigned difference.
bool restartDelayOver(Shell& shell) {
  return shell.layer.tickCount() - shell.world.deathTime > RestartDelayMs;
}

void restartLevel(Shell& shell) {
  if (shell.world.gridMode) {
    gridRestart(shell.world);
  } else {
    loadLevelOrSayGameOver(shell, shell.world.levelNumber);
  }
}

// While the player is dead every key press clears the keys; the first one
// after the delay restarts the level.
void deadKeyPress(Shell& shell) {
  shell.world.clearKeys();
  if (!restartDelayOver(shell)) return;
  shell.world.deathTime = 0;
  restartLevel(shell);
}

void gameKeyDown(Shell& shell, uint32_t key) {
  World& world = shell.world;
  // Key presses while a box of the game is open are not play.
  if (world.paused) return;
  setKeyEntry(world, key, 1);
  if (key == platform::vk::F1) showControlsPaused(shell);
  if (world.playerDead) deadKeyPress(shell);
}

void gameKeyUp(World& world, uint32_t key) {
  if (world.paused) return;
  setKeyEntry(world, key, 0);
}

// The editor takes the click where the event has it; a position off the
// client area is a large unsigned value, outside every area of the editor.
void gameLeftButton(World& world, const platform::InputEvent& event) {
  if (world.gridMode && world.editorTile >= 0) {
    editorClick(world, static_cast<uint32_t>(event.x), static_cast<uint32_t>(event.y));
  }
}

}  // namespace

void onEscape(Shell& shell) {
  World& world = shell.world;
  if (!world.menuShown) {
    world.paused = 1;
    world.menuShown = 1;
    showMenu(shell);
    return;
  }
  // The passed menu is left only through one of its commands.
  if (world.levelPassed) return;
  leaveMenu(shell);
}

void gameInput(Shell& shell, const platform::InputEvent& event) {
  switch (event.kind) {
    case platform::InputEvent::Kind::KeyDown: gameKeyDown(shell, event.key); break;
    case platform::InputEvent::Kind::KeyUp: gameKeyUp(shell.world, event.key); break;
    case platform::InputEvent::Kind::MouseDown:
      if (!event.rightButton) gameLeftButton(shell.world, event);
      break;
    case platform::InputEvent::Kind::Character:
    case platform::InputEvent::Kind::MouseUp:
    case platform::InputEvent::Kind::MouseMove: break;
  }
}

bool confirmExit(Shell& shell) {
  World& world = shell.world;
  int pausedBefore = world.paused;
  world.paused = 1;
  platform::BoxAnswer answer =
      shell.layer.messageBox("Exit ?", WindowTitle, platform::BoxButtons::YesNo);
  if (answer == platform::BoxAnswer::Yes) return true;
  world.paused = pausedBefore;
  return false;
}

void showControls(Shell& shell) {
  shell.layer.messageBox(
      "Cursor - Move player\nEnter - Fire\nSpace - Set/Detonated Bomb\nEsc - Pause/Menu",
      "Controls...", platform::BoxButtons::Ok);
}

void leaveMenu(Shell& shell) {
  shell.world.paused = 0;
  shell.world.menuShown = 0;
  showMenuLeft(shell);
}

}  // namespace zandrix
