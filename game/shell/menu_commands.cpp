// The menu's commands, chosen with the mouse or with the keys: the arrows (and
// Tab) move a highlight over the boxes that can be chosen, Enter or Space
// chooses the highlighted one.
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

#include "game/grid/grid.h"
#include "game/levels/levels.h"
#include "game/shell/screens.h"
#include "game/shell/editor.h"
#include "game/shell/shell.h"
#include "platform/files/files.h"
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

// The menu's question: one follow-up for Yes, another for No.
void askYesNo(Shell& shell, std::string_view question, Then yes, Then no) {
  ask(shell, question, MenuCaption, platform::BoxButtons::YesNo,
      [yes = std::move(yes), no = std::move(no)](platform::BoxAnswer answer) {
        if (answer == platform::BoxAnswer::Yes) {
          yes();
        } else {
          no();
        }
      });
}

void loadAndLeave(Shell& shell, int32_t level) {
  loadLevelOrSayGameOver(shell, level, [&shell] { leaveMenu(shell); });
}

// There is no level after the largest number; its load fails as any other
// missing level does instead of overflowing the number.
int32_t followingLevel(int32_t level) {
  return level == std::numeric_limits<int32_t>::max() ? level : level + 1;
}

// In assisted play the last level of the collection is followed by its
// ending instead of the rules' "Game over !".
void nextLevel(Shell& shell) {
  World& world = shell.world;
  if (collectionEndsHere(shell)) {
    openEnding(shell);
    return;
  }
  if (world.gridMode && world.subLevel < LastSubLevel) {
    ++world.subLevel;
    gridRestart(world);
  } else {
    world.levelNumber = followingLevel(world.levelNumber);
    loadAndLeave(shell, world.levelNumber);
    return;
  }
  leaveMenu(shell);
}

void restartLevel(Shell& shell) {
  if (shell.world.gridMode) {
    gridRestart(shell.world);
    leaveMenu(shell);
  } else {
    loadAndLeave(shell, shell.world.levelNumber);
  }
}

void openSaveSlot(Shell& shell) {
  if (!shell.world.saveSlotExists) return;
  askYesNo(
      shell, "Open user level ?",
      [&shell] {
        // A save cut short that cannot be put back now is no game to open:
        // the one in play stays, instead of the empty world of a failed load.
        if (saveSlotIsHalfCommitted() && !recoverSaveSlot()) {
          sayHalfCommittedSlot(shell, [&shell] { showMenu(shell); });
          return;
        }
        loadAndLeave(shell, SaveSlotLevel);
      },
      [&shell] { showMenu(shell); });
}

void saveToSlotNow(Shell& shell);

// A saved game that could not be read or opened at start is replaced only
// once the player has said so.
void saveToSlot(Shell& shell) {
  if (shell.world.playerDead) return;
  askYesNo(
      shell, "Save user level ?",
      [&shell] {
        if (!shell.slotKeptUnread) {
          saveToSlotNow(shell);
          return;
        }
        askYesNo(
            shell, "The saved game that could not be opened will be replaced. Save over it ?",
            [&shell] { saveToSlotNow(shell); }, [&shell] { showMenu(shell); });
      },
      [&shell] { showMenu(shell); });
}

void sayNotSaved(Shell& shell, const std::string& reason) {
  ask(shell, "Could not save the game: " + reason + ".", "Saving...", platform::BoxButtons::Ok,
      [&shell](platform::BoxAnswer) { showMenu(shell); });
}

void saveToSlotNow(Shell& shell) {
  World& world = shell.world;
  const int32_t slotBefore = world.saveSlotExists;
  const SaveReport report = saveSlot(world, SaveSlotPath);
  // "Ok !" only for a slot that is on the disk whole (a refused save touches
  // nothing and the rules greet it alike), and kept wherever the system
  // keeps it besides; a failed one keeps the menu open so that the player
  // can try again or play on unsaved.
  if (report.outcome == SaveReport::Outcome::Failed) {
    sayNotSaved(shell, report.reason);
    return;
  }
  shell.layer.whenKept([&shell, slotBefore, outcome = report.outcome](bool kept) {
    if (!kept) {
      // The layer has put the slot back as it was kept.
      shell.world.saveSlotExists = slotBefore;
      sayNotSaved(shell, platform::failureReason(platform::NotKeptError));
      return;
    }
    // Once saved, the slot is the player's own again.
    if (outcome == SaveReport::Outcome::Saved) shell.slotKeptUnread = false;
    ask(shell, "Ok !", "Saving...", platform::BoxButtons::Ok, [&shell](platform::BoxAnswer) { leaveMenu(shell); });
  });
}

void newGame(Shell& shell) {
  askYesNo(
      shell, "Start new game ?",
      [&shell] {
        shell.world.levelNumber = 1;
        loadAndLeave(shell, 1);
      },
      [&shell] { showMenu(shell); });
}

void continueGame(Shell& shell) {
  if (shell.world.playerDead || shell.world.levelPassed) return;
  leaveMenu(shell);
}


void runMenuItem(Shell& shell, MenuItem item) {
  switch (item) {
    case MenuItem::None: break;
    case MenuItem::Quality: raiseQuality(shell); break;
    case MenuItem::ControlsHelp: showControls(shell); break;
    case MenuItem::CheatCodes: openCheatDialog(shell); break;
    case MenuItem::RestartOrNext:
      if (shell.world.levelPassed) {
        nextLevel(shell);
      } else {
        restartLevel(shell);
      }
      break;
    case MenuItem::Open: openSaveSlot(shell); break;
    case MenuItem::Save: saveToSlot(shell); break;
    case MenuItem::NewGame: newGame(shell); break;
    case MenuItem::Continue: continueGame(shell); break;
  }
}

// A box that is drawn greyed out cannot be chosen, nor highlighted.
bool itemAvailable(const World& world, MenuItem item) {
  const bool dead = world.playerDead != 0;
  switch (item) {
    case MenuItem::Open: return world.saveSlotExists != 0;
    case MenuItem::Save: return !dead;
    case MenuItem::Continue: return !dead && world.levelPassed == 0;
    default: return true;
  }
}

// The first key's highlight lands where the player most likely goes on:
// "Continue Game" while it can be chosen, else "Restart Level" or "Next Level...".
int firstFocusRow(const World& world) {
  return itemAvailable(world, MenuItem::Continue) ? layout::ContinueRow : layout::RestartRow;
}

// The rules' eight rows, then those of assisted play.
int menuRowCount(const Shell& shell) { return layout::MenuRows + assistedMenuRows(shell); }

bool rowAvailable(const Shell& shell, int row) {
  return row >= layout::MenuRows || itemAvailable(shell.world, rowItems[row]);
}

// Steps through the rows, round the ends, to the next one that can be chosen.
void moveMenuFocus(Shell& shell, int step) {
  if (shell.menuFocus == Shell::NoMenuFocus) {
    shell.menuFocus = firstFocusRow(shell.world);
  } else {
    const int rows = menuRowCount(shell);
    int row = shell.menuFocus;
    do {
      row = (row + step + rows) % rows;
    } while (!rowAvailable(shell, row) && row != shell.menuFocus);
    shell.menuFocus = row;
  }
  if (shell.aids.on) soundForMenuShown(shell);
  showMenu(shell);
  shell.layer.announce(menuRowLabel(shell, shell.menuFocus));
}

// Enter before any highlight chooses nothing: a key held from play (Enter
// fires) must not take the player past the menu unseen.
void chooseFocusedItem(Shell& shell) {
  if (shell.menuFocus == Shell::NoMenuFocus) return;
  if (shell.menuFocus >= layout::MenuRows) {
    if (shell.aids.on) soundForMenuClick(shell);
    runAssistedMenuRow(shell, shell.menuFocus);
    return;
  }
  const MenuItem item = rowItems[shell.menuFocus];
  if (!itemAvailable(shell.world, item)) return;
  if (shell.aids.on) soundForMenuClick(shell);  // a mouse click has sounded already
  runMenuItem(shell, item);
}

void menuKeyDown(Shell& shell, const platform::InputEvent& event) {
  if (event.repeat) return;
  // Going back (Esc, a pad's East and West) is the window procedure's.
  const bool back = (event.modifiers & platform::modifier::Shift) != 0;
  const auto is = [&shell, &event](Action action) { return matches(shell.bindings, event, action); };
  if (is(Action::Help)) {
    showControls(shell);
  } else if (is(Action::KeepReplay)) {
    // The passed menu is where a winning attempt has just ended.
    keepReplay(shell);
  } else if (is(Action::Up) || is(Action::Left)) {
    moveMenuFocus(shell, -1);
  } else if (is(Action::Down) || is(Action::Right)) {
    moveMenuFocus(shell, 1);
  } else if (event.key == platform::vk::Tab) {
    moveMenuFocus(shell, back ? -1 : 1);
  } else if (is(Action::Ok)) {
    chooseFocusedItem(shell);
  } else if (shell.aids.on) {
    openAssistedScreenByKey(shell, event.key);
  }
}

// A click is the mouse's way: the keys' highlight goes before the click acts.
void menuClick(Shell& shell, const platform::InputEvent& event) {
  if (shell.menuFocus != Shell::NoMenuFocus) {
    shell.menuFocus = Shell::NoMenuFocus;
    showMenu(shell);
  }
  if (shell.aids.on && openAssistedScreenAt(shell, event.x, event.y)) return;
  runMenuItem(shell, itemAt(static_cast<uint32_t>(event.x), static_cast<uint32_t>(event.y)));
}

}  // namespace

void menuInput(Shell& shell, const platform::InputEvent& event) {
  using Kind = platform::InputEvent::Kind;
  if (event.kind == Kind::KeyDown) {
    menuKeyDown(shell, event);
  } else if (event.kind == Kind::MouseDown && !event.rightButton) {
    menuClick(shell, event);
  } else if (event.kind == Kind::MouseDown &&
             itemAt(static_cast<uint32_t>(event.x), static_cast<uint32_t>(event.y)) == MenuItem::Quality) {
    lowerQuality(shell);
  }
}

}  // namespace zandrix
