// The menu screen shown while the game is paused, and the picture that
// replaces it when play resumes.
#include <cstdio>
#include <string>
#include <iterator>

#include "game/render/render.h"
#include "game/shell/editor.h"
#include "game/shell/shell.h"
#include "game/world/layout.h"
#include "platform/gui/surface.h"

namespace zandrix {

namespace {

// Paints the pause menu into the back buffer from the state of the world, and the plain window
// that replaces it when play resumes. showMenu is the way in for the shell: it passes the
// highlighted row to drawMenu and invalidates the window when something was painted. Nothing is
// updated in place, so each change of highlight or setting paints the whole menu again. Which
// boxes can be chosen is decided in the menu's commands; here they are only made to look so.
constexpr int Centred = 1;
constexpr int Baseline = 1;
constexpr int SystemFont = 1;

using layout::menuBox;

// A passed level is tested first and so wins over the paused title. Sub-levels count from 0 but
// are shown from 1: level 5 with subLevel 2 reads "5.3".
void formatTitle(const World& world, char* text, size_t size) {
  if (world.levelPassed != 0) {
    if (world.gridMode != 0) {
      std::snprintf(text, size, "Successfully passed level  %d.%d", world.levelNumber,
                    world.subLevel + 1);
    } else {
      std::snprintf(text, size, "Successfully passed level  %d", world.levelNumber);
    }
  } else if (world.gridMode != 0) {
    std::snprintf(text, size, "Paused level  %d.%d", world.levelNumber, world.subLevel + 1);
  } else {
    std::snprintf(text, size, "Paused level  %d", world.levelNumber);
  }
}

// The title is centred over the whole width, wider than its blue bar.
void drawTitle(platform::Surface& surface, const World& world) {
  char title[128];
  formatTitle(world, title, sizeof title);
  const Rect bar = layout::MenuTitleBar;
  const Rect text = layout::MenuTitleText;
  fillRect(surface, bar.l, bar.t, bar.r, bar.b, 0, 0, 255);
  drawText(surface, textStyle(SystemFont, Centred, Baseline, 255, 255, 255), text.l, text.t, text.r, text.b, title);
}

void drawCommandBox(platform::Surface& surface, const Rect& box, const char* label, bool available) {
  fillRect(surface, box.l, box.t, box.r, box.b, layout::Grey, layout::Grey, layout::Grey);
  int shade = available ? 0 : layout::DimGrey;
  drawText(surface, textStyle(SystemFont, Centred, Baseline, shade, shade, shade), box.l, box.t, box.r, box.b, label);
}

// The conditions for the greyed labels repeat those of itemAvailable in the menu's commands.
// Change both together, or a box will look open to choice and refuse it, or the reverse.
void drawCommandBoxes(platform::Surface& surface, const World& world) {
  bool dead = world.playerDead != 0;
  bool passed = world.levelPassed != 0;
  drawCommandBox(surface, menuBox(layout::RestartRow), passed ? "Next Level..." : "Restart Level", true);
  drawCommandBox(surface, menuBox(layout::OpenRow), "Open", world.saveSlotExists != 0);
  drawCommandBox(surface, menuBox(layout::SaveRow), "Save", !dead);
  drawCommandBox(surface, menuBox(layout::NewGameRow), "New Game", true);
  drawCommandBox(surface, menuBox(layout::ContinueRow), "Continue Game", !dead && !passed);
}

void drawSettingsBox(platform::Surface& surface, const Rect& box, const char* text) {
  fillRect(surface, box.l, box.t, box.r, box.b, 0, 0, 0);
  drawText(surface, textStyle(SystemFont, Centred, Baseline, 255, 255, 255), box.l, box.t, box.r, box.b, text);
}

void drawSettingsBoxes(platform::Surface& surface, const World& world) {
  char quality[64];
  // The world stores frames skipped, the player sees quality, so the scale is turned round: a
  // frameSkip of 0 shows 16 and one of 3 shows 13.
  std::snprintf(quality, sizeof quality, "Quality level: %d [0...16]", 16 - world.frameSkip);
  drawSettingsBox(surface, menuBox(layout::QualityRow), quality);
  drawSettingsBox(surface, menuBox(layout::ControlsRow), "Controls help...");
  drawSettingsBox(surface, menuBox(layout::CheatRow), "Cheat codes...");
}


// The keys' highlight: a yellow band two pixels wide, one pixel clear of the
// box, inside the five-pixel gap to its neighbours.
void drawFocusFrame(platform::Surface& surface, const Rect& box) {
  constexpr int Clear = 1;
  constexpr int Band = 2;
  // The frame reaches 3 pixels out on each side: for a box whose left is 100 the band runs from 97
  // to 99.
  const int l = box.l - Clear - Band, t = box.t - Clear - Band;
  const int r = box.r + Clear + Band, b = box.b + Clear + Band;
  fillRect(surface, l, t, r, t + Band, 255, 255, 0);
  fillRect(surface, l, b - Band, r, b, 255, 255, 0);
  fillRect(surface, l, t, l + Band, b, 255, 255, 0);
  fillRect(surface, r - Band, t, r, b, 255, 255, 0);
}

}  // namespace

// Returns false and leaves the surface untouched when the game is neither paused nor showing the
// menu.
bool drawMenu(platform::Surface& surface, World& world, int focusedRow, bool assisted) {
  if (world.menuShown == 0 && world.paused == 0) return false;
  // Covering the whole window first also removes the highlight drawn for the row focused before.
  // The boxes come later and the focus frame last, each over what is already there.
  fillRect(surface, layout::Window.l, layout::Window.t, layout::Window.r, layout::Window.b,
           layout::MenuGreenR, layout::MenuGreenG, layout::MenuGreenB);
  composeFrame(surface, world);
  drawTitle(surface, world);
  drawCommandBoxes(surface, world);
  drawSettingsBoxes(surface, world);
  if (assisted) drawAssistedScreenBoxes(surface);
  const int rows = layout::MenuRows + (assisted ? assistedScreenCount() : 0);
  // The assisted rows follow the fixed ones and count only in assisted play. A focus outside the
  // rows drawn, as when nothing is highlighted, gets no frame.
  if (focusedRow >= 0 && focusedRow < rows) drawFocusFrame(surface, menuBox(focusedRow));
  return true;
}

void leaveMenuRedraw(platform::Surface& surface) {
  fillRect(surface, layout::Window.l, layout::Window.t, layout::Window.r, layout::Window.b,
           layout::Grey, layout::Grey, layout::Grey);
  drawFrame3D(surface, layout::PlayView.l, layout::PlayView.t, layout::PlayView.r,
              layout::PlayView.b, 1);
}

// Gives the text announced when the highlight moves. The labels repeat those drawn on the boxes,
// so a change of wording belongs in both places.
std::string menuRowLabel(const Shell& shell, int row) {
  // The table is in row order. The two null entries are the rows whose text depends on the world;
  // they must be answered before the table is read, as a std::string cannot be made from a null
  // pointer.
  constexpr const char* labels[layout::MenuRows] = {nullptr, "Controls help...", "Cheat codes...", nullptr,
                                                    "Open", "Save", "New Game", "Continue Game"};
  if (row == layout::QualityRow) return "Quality level: " + std::to_string(16 - shell.world.frameSkip) + " [0...16]";
  if (row == layout::RestartRow) return shell.world.levelPassed != 0 ? "Next Level..." : "Restart Level";
  // This has to come before the table is read too, since the assisted rows lie past its end.
  if (row >= layout::MenuRows) return assistedScreenLabel(row - layout::MenuRows);
  return row >= 0 ? labels[row] : "";
}

// Returns whether the menu was painted; if it was not, the window is not invalidated either.
bool showMenu(Shell& shell) {
  platform::Surface& surface = shell.layer.backBuffer();
  if (!drawMenu(surface, shell.world, shell.menuFocus, shell.aids.on)) return false;
  shell.layer.invalidate();
  return true;
}

void showMenuLeft(Shell& shell) {
  // The next menu starts plain again: its first navigating key brings the highlight.
  shell.menuFocus = Shell::NoMenuFocus;
  leaveMenuRedraw(shell.layer.backBuffer());
  shell.layer.invalidate();
}

}  // namespace zandrix
