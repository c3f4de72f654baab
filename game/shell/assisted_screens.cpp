// The screens of assisted play, opened by a key in play and in the menu, and
// by a box of the menu below "Continue Game". A new screen adds its line.
#include <cstdint>
#include <iterator>

#include "game/render/render.h"
#include "game/shell/editor.h"
#include "game/shell/screens.h"
#include "game/shell/shell.h"
#include "game/world/layout.h"

namespace zandrix {

namespace {

struct AssistedScreen {
  const char* label;
  uint32_t key;
  void (*open)(Shell& shell);
};

#ifdef ZANDRIX_WITHOUT_EDITOR
// The page keeps its download within its budget without the level editor;
// its box stays, so that the menu looks as in the programs, and says so.
void sayEditorIsNotHere(Shell& shell) {
  ask(shell,
      "The level editor comes with the game for Linux and Windows; the page leaves it out to "
      "stay small.",
      "Zandrix...", platform::BoxButtons::Ok);
}
constexpr void (*openLevelEditor)(Shell&) = sayEditorIsNotHere;
#else
constexpr void (*openLevelEditor)(Shell&) = openEditor;
#endif

constexpr AssistedScreen assistedScreens[] = {
    {"Level editor...  (E)", 'E', openLevelEditor},
    {"Choose a level...  (L)", 'L', openLevelSelect},
    {"Keys and buttons...  (K)", 'K', openRemapScreen},
    {"Back to the launcher", 0, backToLauncher},
};

// The boxes follow the menu's own rows.
Rect boxOf(int index) { return layout::menuBox(layout::MenuRows + index); }

}  // namespace

int assistedScreenCount() { return static_cast<int>(std::size(assistedScreens)); }

const char* assistedScreenLabel(int index) {
  return index >= 0 && index < assistedScreenCount() ? assistedScreens[index].label : "";
}

void openAssistedScreen(Shell& shell, int index) {
  if (index >= 0 && index < assistedScreenCount()) assistedScreens[index].open(shell);
}

bool openAssistedScreenByKey(Shell& shell, uint32_t key) {
  for (const AssistedScreen& screen : assistedScreens) {
    if (key == 0 || screen.key != key) continue;
    screen.open(shell);
    return true;
  }
  return false;
}

bool openAssistedScreenAt(Shell& shell, int x, int y) {
  int index = 0;
  for (const AssistedScreen& screen : assistedScreens) {
    const Rect box = boxOf(index++);
    if (x >= box.l && x <= box.r && y >= box.t && y <= box.b) {
      screen.open(shell);
      return true;
    }
  }
  return false;
}

void drawAssistedScreenBoxes(platform::Surface& surface) {
  int index = 0;
  for (const AssistedScreen& screen : assistedScreens) {
    const Rect box = boxOf(index++);
    fillRect(surface, box.l, box.t, box.r, box.b, layout::Grey, layout::Grey, layout::Grey);
    drawText(surface, textStyle(1, 1, 1, 0, 0, 0), box.l, box.t, box.r, box.b, screen.label);
  }
}

}  // namespace zandrix
