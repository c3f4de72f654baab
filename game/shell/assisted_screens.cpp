// The screens of assisted play, opened by a key in play and in the menu, and
// by a box of the menu below "Continue Game". A new screen adds its line.
#include <cstdint>

#include "game/render/render.h"
#include "game/shell/editor.h"
#include "game/shell/shell.h"
#include "game/world/layout.h"

namespace zandrix {

namespace {

struct AssistedScreen {
  const char* label;
  uint32_t key;
  void (*open)(Shell& shell);
};

constexpr AssistedScreen assistedScreens[] = {
    {"Level editor...  (E)", 'E', openEditor},
};

// The boxes follow the menu's own rows.
Rect boxOf(int index) { return layout::menuBox(layout::MenuRows + index); }

}  // namespace

bool openAssistedScreenByKey(Shell& shell, uint32_t key) {
  for (const AssistedScreen& screen : assistedScreens) {
    if (screen.key != key) continue;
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
    setTextStyle(1, 1, 1, 0, 0, 0);
    drawText(surface, box.l, box.t, box.r, box.b, screen.label);
  }
}

}  // namespace zandrix
