// The cheat and level dialog as the player sees it: drawn by the layer over
// the menu screen, with the state the dialog starts from.
#include <gtest/gtest.h>

#include "game/shell/shell.h"
#include "platform/gui/modal.h"
#include "tests/render/fixtures.h"
#include "tests/render/golden.h"

namespace zandrix {
namespace {

TEST(CheatDialogPicture, OpenOverTheMenu) {
  testing::FakePlatform fake;
  loadIconBitmaps();
  auto world = testing::emptyWorld();
  for (int x = 0; x < 640; x += 32) {
    testing::addBlock(*world, x, 448, testing::solidPicture(testing::spritePixel(150, 110, 70)));
  }
  testing::addActor(*world, 100, 416, Player, testing::solidPicture(testing::spritePixel(40, 40, 220)));
  world->levelNumber = 3;
  world->paused = 1;
  world->menuShown = 1;
  world->cheats.playerNoDead = 1;
  world->cheats.noLimitBomb = 1;
  world->editorTile = 0;
  drawMenu(fake.surface, *world);

  bool drawn = false;
  fake.dialogDriver = [&](const platform::DialogTemplate& dialog, platform::DialogProcedure& procedure,
                          platform::DialogHandle&) {
    platform::DialogView view(dialog, procedure, platform::ClientWidth, platform::ClientHeight);
    view.start();
    view.typeText(1014, "2");
    view.draw(fake.surface);
    testing::expectMatchesGolden(fake.surface, "cheat_dialog");
    drawn = true;
    view.cancel();
    return view.result();
  };
  Shell shell{*world, fake};
  openCheatDialog(shell);

  EXPECT_TRUE(drawn);
  EXPECT_EQ(world->menuShown, 1);  // Cancel goes back to the menu
  EXPECT_EQ(world->cheats.playerNoDead, 1);
}

}  // namespace
}  // namespace zandrix
