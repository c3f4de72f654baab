// Keyboard and mouse in play: the KeyTable, Esc, F1, the restart after death,
// the exit question and the editor's clicks.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "game/grid/grid.h"
#include "game/levels/levels.h"
#include "game/shell/screens.h"
#include "game/shell/editor.h"
#include "game/shell/shell.h"
#include "platform/platform.h"

namespace zandrix {

namespace {

constexpr uint32_t RestartDelayMs = 5000;

constexpr const char* AssistedPlayText =
    "Assisted play\n\nA quick tap of a key counts, and in Sokoban an arrow moves the player "
    "a whole cell.\nF2 switches to classic play.";
constexpr const char* ClassicPlayText =
    "Classic play\n\nThe keys reach the game exactly as they are pressed.\nF2 switches "
    "to assisted play.";


// The KeyTable entry the player's binding of a game key sets.
std::optional<KeyEntry> keyEntryFor(const Shell& shell, const platform::InputEvent& event) {
  const std::optional<Action> action = gameKeyAction(shell.bindings, event);
  if (!action) return std::nullopt;
  switch (*action) {
    case Action::Left: return keyLeft;
    case Action::Right: return keyRight;
    case Action::Up: return keyUp;
    case Action::Down: return keyDown;
    case Action::Bomb: return keySpace;
    case Action::Fire: return keyEnter;
    default: return std::nullopt;
  }
}

void pressKeyEntry(Shell& shell, const platform::InputEvent& event) {
  const std::optional<KeyEntry> entry = keyEntryFor(shell, event);
  const bool repeat = event.repeat;
  if (!entry) return;
  if (aidKeyDown(shell.aids, shell.world, *entry, repeat)) return;
  shell.world.keys[static_cast<size_t>(*entry)] = 1;
}

// A quick tap, or a Sokoban step on its way to the cell, is held a little
// longer by the aids.
void releaseKeyEntry(Shell& shell, const platform::InputEvent& event) {
  const std::optional<KeyEntry> entry = keyEntryFor(shell, event);
  if (!entry || aidKeyUp(shell.aids, shell.world, *entry)) return;
  shell.world.keys[static_cast<size_t>(*entry)] = 0;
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

// R in an assisted goal-mode level starts it again at once; the attempt as it
// stood is kept, so that undo at the new attempt's start brings it back.
void restartAtOnce(Shell& shell, Then then) {
  World& world = shell.world;
  if (!shell.aids.on || !undoable(world) || world.paused || world.levelPassed || !world.started) {
    then();
    return;
  }
  auto taken = std::make_unique<TakenBackRestart>();
  taken->world = std::make_unique<World>();
  copyWorld(world, *taken->world);
  taken->history = std::move(shell.history);
  taken->recorder = shell.recorder;
  shell.history = PushHistory{};
  shell.hint = HintMark{};
  setAidsOn(shell.aids, world, true);
  std::shared_ptr<TakenBackRestart> kept = std::move(taken);
  loadLevelOrSayGameOver(shell, world.levelNumber, [&shell, kept, then = std::move(then)] {
    shell.beforeRestart = std::make_unique<TakenBackRestart>(std::move(*kept));
    showPlayFrame(shell);
    then();
  });
}

// Undo at the start of an attempt R began gives back the attempt before it,
// within the same level.
bool undoRestart(Shell& shell) {
  std::unique_ptr<TakenBackRestart> taken = std::move(shell.beforeRestart);
  if (!taken || taken->world->levelNumber != shell.world.levelNumber) return false;
  copyWorld(*taken->world, shell.world);
  shell.history = std::move(taken->history);
  shell.recorder = std::move(taken->recorder);
  return true;
}

// A key of the shell's boxes goes on, as every key does, once its box is answered.
void gameKeyDown(Shell& shell, const platform::InputEvent& event) {
  World& world = shell.world;
  // Key presses while a box of the game is open are not play.
  if (world.paused) return;
  pressKeyEntry(shell, event);
  Then afterwards = [&shell] {
    if (shell.world.playerDead) deadKeyPress(shell);
  };
  const auto is = [&shell, &event](Action action) { return matches(shell.bindings, event, action); };
  if (is(Action::Help)) {
    showControls(shell, std::move(afterwards));
  } else if (is(Action::PlayChoice)) {
    switchClassicPlay(shell, std::move(afterwards));
  } else if (is(Action::ShowMeHow)) {
    showMeHow(shell, std::move(afterwards));
  } else if (is(Action::KeepReplay)) {
    keepReplay(shell, std::move(afterwards));
  } else if (is(Action::Hint)) {
    showHint(shell, std::move(afterwards));
  } else if (is(Action::Restart)) {
    restartAtOnce(shell, std::move(afterwards));
  } else {
    if (!(shell.aids.on && openAssistedScreenByKey(shell, event.key))) speedKey(shell, event);
    afterwards();
  }
}

// Undo's keys (Backspace or Ctrl+Z) undo the last push, redo's (Ctrl+Y)
// redo it; true when the key was one of them in a level that can be undone.
bool undoKey(Shell& shell, const platform::InputEvent& event) {
  const bool undo = matches(shell.bindings, event, Action::Undo);
  const bool redo = !undo && matches(shell.bindings, event, Action::Redo);
  if (!(undo || redo) || !shell.aids.on || shell.world.paused || !undoable(shell.world)) return false;
  bool done = false;
  if (undo && shell.beforeRestart && shell.history.pushes.empty()) {
    done = undoRestart(shell);
  } else {
    // A level not yet under way has nothing of its own to undo.
    if (!shell.world.started) return true;
    done = undo ? undoPush(shell.history, shell.world) : redoPush(shell.history, shell.world);
  }
  if (done) {
    shell.hint = HintMark{};
    soundForUndo(shell, redo);
    recordUndone(shell);
    retallyAttempt(shell);
    setAidsOn(shell.aids, shell.world, true);
    showPlayFrame(shell);
  }
  return true;
}

void gameKeyUp(Shell& shell, const platform::InputEvent& event) {
  if (shell.world.paused) return;
  releaseKeyEntry(shell, event);
}

// The editor takes the click where the event has it; a position off the
// client area is a large unsigned value, outside every area of the editor.
void gameLeftButton(Shell& shell, const platform::InputEvent& event) {
  World& world = shell.world;
  if (walkToClick(shell, event.x, event.y)) return;
  if (world.gridMode && world.editorTile >= 0) {
    const auto x = static_cast<uint32_t>(event.x);
    const auto y = static_cast<uint32_t>(event.y);
    recordEditorClick(shell, x, y);
    editorClick(world, x, y);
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
    case platform::InputEvent::Kind::KeyDown:
      if (!undoKey(shell, event)) gameKeyDown(shell, event);
      break;
    case platform::InputEvent::Kind::KeyUp: gameKeyUp(shell, event); break;
    case platform::InputEvent::Kind::MouseDown:
      if (!event.rightButton) gameLeftButton(shell, event);
      break;
    case platform::InputEvent::Kind::Character:
    case platform::InputEvent::Kind::MouseUp:
    case platform::InputEvent::Kind::MouseMove: break;
  }
}

// A Yes given at once is the caller's to act on (the layer then goes on with
// closing the window); a Yes given later closes the window from here. The
// world stays paused as the program ends.
bool confirmExit(Shell& shell) {
  const auto asking = std::make_shared<bool>(true);
  const auto yes = std::make_shared<bool>(false);
  askPaused(shell, "Exit ?", WindowTitle, platform::BoxButtons::YesNo,
            [&shell, asking, yes](platform::BoxAnswer answer) {
              if (answer != platform::BoxAnswer::Yes) return;
              shell.world.paused = 1;
              *yes = true;
              if (!*asking) shell.layer.destroyMainWindow();
            });
  *asking = false;
  return *yes;
}

// The world stands still while the box is open.
// In assisted play the box tells this collection's controls and the level's
// idea; classic play keeps the rules' four lines.
void showControls(Shell& shell, Then then) {
  if (shell.aids.on) soundForHelp(shell);
  askPaused(shell,
            shell.aids.on ? assistedHelpText(shell)
                          : "Cursor - Move player\nEnter - Fire\nSpace - Set/Detonated Bomb\nEsc - Pause/Menu",
            "Controls...", platform::BoxButtons::Ok, [then = std::move(then)](platform::BoxAnswer) {
              if (then) then();
            });
}

void switchClassicPlay(Shell& shell, Then then) {
  const bool assisted = !shell.aids.on;
  setAidsOn(shell.aids, shell.world, assisted);
  // What ran without the aids was not recorded: undo starts again from here.
  shell.history = PushHistory{};
  shell.layer.keepAssistedPlay(assisted);
  applyPlayChoices(shell);
  restartTimerAtSpeed(shell);
  askPaused(shell, assisted ? AssistedPlayText : ClassicPlayText, "Zandrix...",
            platform::BoxButtons::Ok, [then = std::move(then)](platform::BoxAnswer) {
              if (then) then();
            });
}

void leaveMenu(Shell& shell) {
  shell.world.paused = 0;
  shell.world.menuShown = 0;
  showMenuLeft(shell);
}

}  // namespace zandrix
