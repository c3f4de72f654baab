/*
 * Paints the game menu onto a fake platform's surface and checks it in two ways: whole pictures
 * against golden files, and single pixels on both sides of an edge. One builder makes a sprite
 * world and another a grid world; the tests then set the menu fields they need before drawing.
 * drawMenu is handed the surface directly, while showMenu and showMenuLeft work through a Shell
 * and also raise the fake's count of invalidations.
 */
#include <gtest/gtest.h>

#include "game/render/render.h"
#include "game/shell/shell.h"
#include "game/world/layout.h"
#include "tests/render/fixtures.h"
#include "tests/render/golden.h"

namespace zandrix {
namespace {

using testing::addActor;
using testing::addBlock;
using testing::emptyWorld;
using testing::FakePlatform;
using testing::paintedPicture;
using testing::solidPicture;
using testing::spritePixel;

// The floor is 20 blocks, from x 0 to x 608. The block at x 320 and both actors sit at y 416, one
// 32-pixel step above the floor's 448.
std::unique_ptr<World> spriteLevel() {
  auto world = emptyWorld();
  for (int x = 0; x < 640; x += 32) addBlock(*world, x, 448, solidPicture(spritePixel(150, 110, 70)));
  addBlock(*world, 320, 416, paintedPicture(spritePixel(200, 160, 40), [](int c, int r) {
             return c % 8 != 7 && r % 8 != 7;
           }));
  addBlock(*world, 600, 384, solidPicture(spritePixel(40, 200, 220)));
  addActor(*world, 100, 416, Player, paintedPicture(spritePixel(40, 40, 220), [](int c, int r) {
             return c >= 8 && c < 24 && r >= 4;
           }));
  // A disc of radius about 14 around (16, 16): column 30 of row 16 gives 196 and is painted,
  // column 31 gives 225 and is not.
  addActor(*world, 400, 416, Monster, paintedPicture(spritePixel(180, 0, 180), [](int c, int r) {
             return (c - 16) * (c - 16) + (r - 16) * (r - 16) < 200;
           }));
  world->levelNumber = 7;
  return world;
}

std::unique_ptr<World> gridLevel() {
  auto world = emptyWorld();
  world->gridMode = 1;
  for (int r = 0; r < GridRows; ++r) {
    for (int c = 0; c < GridColumns; ++c) {
      bool border = r == 0 || c == 0 || r == GridRows - 1 || c == GridColumns - 1;
      // The fixed formula gives the same scatter on every run, as a golden picture needs. Row 1,
      // column 5 gives 22, a multiple of 11, so an Infotron; row 1, column 1 gives 10, so Soil.
      world->cell(r, c) = border ? BorderWall : (r * 7 + c * 3) % 11 == 0 ? Infotron : Soil;
    }
  }
  // These three cells must be set after the loops, which would otherwise overwrite them with Soil.
  world->cell(10, 10) = PlayerTile;
  world->cell(10, 11) = Smoke;
  world->cell(11, 20) = 40;
  world->levelNumber = 3;
  // Counted from 0, while the title counts from 1: level 3 with subLevel 3 reads "3.4".
  world->subLevel = 3;
  return world;
}

struct MenuCase {
  const char* golden;
  bool grid;
  int levelPassed;
  int playerDead;
  int saveSlotExists;
  // Runs opposite to the quality the menu shows: 4 goes with quality 12.
  int frameSkip;
};

TEST(DrawMenu, Goldens) {
  const MenuCase cases[] = {
      {"menu_sprite_paused", false, 0, 0, 1, 4},   // "Paused level  7", quality 12
      {"menu_sprite_passed", false, 1, 0, 0, 0},   // "Next Level...", Open and Continue grey
      {"menu_grid_paused", true, 0, 1, 1, 16},     // "Paused level  3.4", dead: Save grey
      {"menu_grid_passed", true, 1, 0, 1, 4},      // "Successfully passed level  3.4"
  };
  loadIconBitmaps();
  for (const MenuCase& c : cases) {
    SCOPED_TRACE(c.golden);
    FakePlatform fake;
    auto world = c.grid ? gridLevel() : spriteLevel();
    world->paused = 1;
    world->menuShown = 1;
    world->levelPassed = c.levelPassed;
    world->playerDead = c.playerDead;
    world->saveSlotExists = c.saveSlotExists;
    world->frameSkip = c.frameSkip;
    Shell shell{*world, fake};
    showMenu(shell);
    // The fake is new for each case, so this counts the one showMenu above.
    EXPECT_EQ(fake.invalidations, 1);
    testing::expectMatchesGolden(fake.surface, c.golden);
  }
}

TEST(DrawMenu, BoxesAndBars) {
  FakePlatform fake;
  auto world = spriteLevel();
  world->menuShown = 1;
  drawMenu(fake.surface, *world);
  const platform::Surface& s = fake.surface;
  EXPECT_EQ(s.pixel(649, 529), 0x00826Bu);  // the menu background
  EXPECT_EQ(s.pixel(650, 529), 0u);
  EXPECT_EQ(s.pixel(100, 5), 0x0000FFu);    // the title bar
  EXPECT_EQ(s.pixel(549, 24), 0x0000FFu);
  EXPECT_EQ(s.pixel(550, 24), 0x00826Bu);
  // Boxes are 20 pixels high and 25 apart: the one at 105 ends with row 124. Columns 331 to 629
  // belong to it, and column 630 is background again.
  for (int top : {105, 130, 155, 180, 205}) {
    EXPECT_EQ(s.pixel(331, top), 0xBEBEBEu) << top;
    EXPECT_EQ(s.pixel(629, top + 19), 0xBEBEBEu) << top;
    EXPECT_EQ(s.pixel(630, top + 19), 0x00826Bu) << top;
  }
  for (int top : {30, 55, 80}) {
    EXPECT_EQ(s.pixel(331, top), 0u) << top;
    EXPECT_EQ(s.pixel(629, top + 19), 0u) << top;
    EXPECT_EQ(s.pixel(629, top + 20), 0x00826Bu) << top;
  }
}

TEST(DrawMenu, DoesNothingOnceTheMenuIsLeft) {
  FakePlatform fake;
  // A colour the menu does not use, so that even a black pixel painted by mistake would show in
  // the comparison below.
  fake.surface.fill(0x123456);
  auto world = spriteLevel();
  EXPECT_FALSE(drawMenu(fake.surface, *world));
  Shell shell{*world, fake};
  showMenu(shell);
  EXPECT_EQ(fake.surface.pixels(), platform::Surface(1024, 768, 0x123456).pixels());
  EXPECT_EQ(fake.invalidations, 0);
}

TEST(LeaveMenuRedraw, GreyPlayAreaInASunkenFrame) {
  FakePlatform fake;
  auto world = spriteLevel();
  world->menuShown = 1;
  Shell shell{*world, fake};
  showMenu(shell);
  // The flag is cleared only after the menu has been painted, so the grey has a real menu to
  // cover. The two invalidations come from the two show calls.
  world->menuShown = 0;
  showMenuLeft(shell);
  EXPECT_EQ(fake.invalidations, 2);
  const platform::Surface& s = fake.surface;
  for (int y = 0; y < 540; ++y) {
    for (int x = 0; x < 660; ++x) {
      // Later lines override earlier ones. The corners (640, 0) and (0, 480) match neither frame
      // condition and stay grey. The scan runs 10 pixels past 650 by 530 to catch paint outside
      // the area.
      platform::Colour expected = x >= 650 || y >= 530 ? 0u : 0xBEBEBEu;
      if ((y == 0 && x <= 639) || (x == 0 && y <= 479)) expected = 0x808080;
      if ((x == 640 && y >= 1 && y <= 480) || (y == 480 && x >= 1 && x <= 640)) expected = 0xFFFFFF;
      ASSERT_EQ(s.pixel(x, y), expected) << x << "," << y;
    }
  }
}

// The keys' highlight is a band around one box and changes no other pixel:
// the plain menu stays the picture a mouse player sees.
TEST(DrawMenu, TheKeysHighlightFramesOneBoxAndNothingElse) {
  FakePlatform plain;
  FakePlatform framed;
  auto world = spriteLevel();
  world->paused = 1;
  world->menuShown = 1;
  drawMenu(plain.surface, *world);
  for (int row = 0; row < layout::MenuRows; ++row) {
    SCOPED_TRACE(row);
    // The surface is not cleared between rows, so a highlight left over from the row before would
    // be counted in changed.
    drawMenu(framed.surface, *world, row);
    const Rect box = layout::menuBox(row);
    // The band is 2 pixels wide with a 1-pixel gap to the box. As r and b lie just past the box, a
    // box with l 331 and r 630 has its band in columns 328, 329, 631 and 632, and the gap in 330
    // and 630.
    const auto inBand = [&box](int x, int y) {
      const bool outer = x >= box.l - 3 && x < box.r + 3 && y >= box.t - 3 && y < box.b + 3;
      const bool inner = x >= box.l - 1 && x < box.r + 1 && y >= box.t - 1 && y < box.b + 1;
      return outer && !inner;
    };
    int changed = 0;
    for (int y = 0; y < plain.surface.height(); ++y) {
      for (int x = 0; x < plain.surface.width(); ++x) {
        const bool band = inBand(x, y);
        if (band) {
          EXPECT_EQ(framed.surface.pixel(x, y), 0xFFFF00u) << x << "," << y;
        } else if (framed.surface.pixel(x, y) != plain.surface.pixel(x, y)) {
          ++changed;
        }
      }
    }
    EXPECT_EQ(changed, 0);
    // The pixel ring just around the box keeps the menu's green.
    EXPECT_EQ(framed.surface.pixel(box.l - 1, box.t), 0x00826Bu);
    EXPECT_EQ(framed.surface.pixel(box.r, box.b), 0x00826Bu);
  }
}

TEST(DrawMenu, AFocusOutsideTheRowsDrawsThePlainMenu) {
  FakePlatform plain;
  FakePlatform odd;
  auto world = spriteLevel();
  world->paused = 1;
  drawMenu(plain.surface, *world);
  for (int row : {-2, layout::MenuRows, 1000}) {
    drawMenu(odd.surface, *world, row);
    EXPECT_EQ(odd.surface.pixels(), plain.surface.pixels()) << row;
  }
}

}  // namespace
}  // namespace zandrix
