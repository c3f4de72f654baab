// The menu screen shown while the game is paused, and the picture that
// replaces it when play resumes.
#include <cstdio>

#include "game/render/render.h"
#include "game/shell/shell.h"
#include "game/world/layout.h"
#include "platform/platform.h"

namespace zandrix {

namespace {

constexpr int Centred = 1;
constexpr int Baseline = 1;
constexpr int SystemFont = 1;

using layout::menuBox;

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
void drawTitle(const World& world) {
  char title[128];
  formatTitle(world, title, sizeof title);
  setTextStyle(SystemFont, Centred, Baseline, 255, 255, 255);
  const Rect bar = layout::MenuTitleBar;
  const Rect text = layout::MenuTitleText;
  fillRect(bar.l, bar.t, bar.r, bar.b, 0, 0, 255);
  drawText(text.l, text.t, text.r, text.b, title);
}

void drawCommandBox(const Rect& box, const char* label, bool available) {
  fillRect(box.l, box.t, box.r, box.b, layout::Grey, layout::Grey, layout::Grey);
  int shade = available ? 0 : layout::DimGrey;
  setTextStyle(SystemFont, Centred, Baseline, shade, shade, shade);
  drawText(box.l, box.t, box.r, box.b, label);
}

void drawCommandBoxes(const World& world) {
  bool dead = world.playerDead != 0;
  bool passed = world.levelPassed != 0;
  drawCommandBox(menuBox(layout::RestartRow), passed ? "Next Level..." : "Restart Level", true);
  drawCommandBox(menuBox(layout::OpenRow), "Open", world.saveSlotExists != 0);
  drawCommandBox(menuBox(layout::SaveRow), "Save", !dead);
  drawCommandBox(menuBox(layout::NewGameRow), "New Game", true);
  drawCommandBox(menuBox(layout::ContinueRow), "Continue Game", !dead && !passed);
}

void drawSettingsBox(const Rect& box, const char* text) {
  setTextStyle(SystemFont, Centred, Baseline, 255, 255, 255);
  fillRect(box.l, box.t, box.r, box.b, 0, 0, 0);
  drawText(box.l, box.t, box.r, box.b, text);
}

void drawSettingsBoxes(const World& world) {
  char quality[64];
  std::snprintf(quality, sizeof quality, "Quality level: %d [0...16]", 16 - world.frameSkip);
  drawSettingsBox(menuBox(layout::QualityRow), quality);
  drawSettingsBox(menuBox(layout::ControlsRow), "Controls help...");
  drawSettingsBox(menuBox(layout::CheatRow), "Cheat codes...");
}

}  // namespace

void drawMenu(World& world) {
  if (world.menuShown == 0 && world.paused == 0) return;
  fillRect(layout::Window.l, layout::Window.t, layout::Window.r, layout::Window.b,
           layout::MenuGreenR, layout::MenuGreenG, layout::MenuGreenB);
  composeFrame(world);
  drawTitle(world);
  drawCommandBoxes(world);
  drawSettingsBoxes(world);
  platform::current().invalidate();
}

void leaveMenuRedraw(World&) {
  fillRect(layout::Window.l, layout::Window.t, layout::Window.r, layout::Window.b,
           layout::Grey, layout::Grey, layout::Grey);
  drawFrame3D(layout::PlayView.l, layout::PlayView.t, layout::PlayView.r,
              layout::PlayView.b, 1);
  platform::current().invalidate();
}

}  // namespace zandrix
