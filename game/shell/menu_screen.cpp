// The menu screen shown while the game is paused, and the picture that
// replaces it when play resumes.
#include <cstdio>

#include "game/render/render.h"
#include "game/shell/shell.h"
#include "platform/platform.h"

namespace zandrix {

namespace {

constexpr int Centred = 1;
constexpr int Baseline = 1;
constexpr int SystemFont = 1;

struct Box {
  int left;
  int top;
  int right;
  int bottom;
};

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
  fillRect(100, 5, 550, 25, 0, 0, 255);
  drawText(0, 5, 650, 25, title);
}

void drawCommandBox(const Box& box, const char* label, bool available) {
  fillRect(box.left, box.top, box.right, box.bottom, 190, 190, 190);
  int shade = available ? 0 : 128;
  setTextStyle(SystemFont, Centred, Baseline, shade, shade, shade);
  drawText(box.left, box.top, box.right, box.bottom, label);
}

void drawCommandBoxes(const World& world) {
  bool dead = world.playerDead != 0;
  bool passed = world.levelPassed != 0;
  drawCommandBox({330, 105, 630, 125}, passed ? "Next Level..." : "Restart Level", true);
  drawCommandBox({330, 130, 630, 150}, "Open", world.saveSlotExists != 0);
  drawCommandBox({330, 155, 630, 175}, "Save", !dead);
  drawCommandBox({330, 180, 630, 200}, "New Game", true);
  drawCommandBox({330, 205, 630, 225}, "Continue Game", !dead && !passed);
}

void drawSettingsBox(const Box& box, const char* text) {
  setTextStyle(SystemFont, Centred, Baseline, 255, 255, 255);
  fillRect(box.left, box.top, box.right, box.bottom, 0, 0, 0);
  drawText(box.left, box.top, box.right, box.bottom, text);
}

void drawSettingsBoxes(const World& world) {
  char quality[64];
  std::snprintf(quality, sizeof quality, "Quality level: %d [0...16]", 16 - world.frameSkip);
  drawSettingsBox({330, 30, 630, 50}, quality);
  drawSettingsBox({330, 55, 630, 75}, "Controls help...");
  drawSettingsBox({330, 80, 630, 100}, "Cheat codes...");
}

}  // namespace

void drawMenu(World& world) {
  if (world.menuShown == 0 && world.paused == 0) return;
  fillRect(0, 0, 650, 530, 0, 130, 107);
  composeFrame(world);
  drawTitle(world);
  drawCommandBoxes(world);
  drawSettingsBoxes(world);
  platform::current().invalidate();
}

void leaveMenuRedraw(World&) {
  fillRect(0, 0, 650, 530, 190, 190, 190);
  drawFrame3D(0, 0, 640, 480, 1);
  platform::current().invalidate();
}

}  // namespace zandrix
