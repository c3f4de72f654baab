#include <gtest/gtest.h>

#include <memory>

#include "game/levels/levels.h"
#include "game/shell/shell.h"
#include "tests/sprite/sprite_fixture.h"

namespace zandrix::testing {
namespace {

// A player beside an exit on a floor, and a monster high above it that falls
// in every tick's pass after the player's touch step.
struct ExitBesideThePlayer {
  ExitBesideThePlayer() {
    for (int x = 0; x < PlayWidth; x += 32) s.addBlock(x, 132, 0);
    s.addBlock(200, 100, Exit);
    s.addActor(Player, 168, 100);
    monster = s.addMonster(400, 0);
  }
  SpriteWorld s;
  int monster = 0;
};

TEST(LevelPassedAnswer, TheSlotAndTheMenuShowTheWorldAtTheMomentOfThePass) {
  ScratchFolder folder;
  ExitBesideThePlayer level;
  World& world = level.s.w;
  FakePlatform layer;
  Shell shell{world, layer};
  const int yBefore = world.actor(level.monster).y;

  const TickReport report = tick(world, 5000);
  EXPECT_TRUE(report.rules.levelPassed);
  EXPECT_FALSE(report.frameDue);  // the passed menu stands instead
  ASSERT_TRUE(report.passedWorld);
  EXPECT_EQ(report.passedWorld->actor(level.monster).y, yBefore);
  answerLevelPassed(shell, *report.passedWorld);

  EXPECT_EQ(layer.invalidations, 1);
  EXPECT_EQ(world.saveSlotExists, 1);
  EXPECT_EQ(layer.surface.pixel(100, 5), 0x0000FFu);  // the menu's title bar
  // The pass went on after the answer: the monster fell in the same tick.
  EXPECT_GT(world.actor(level.monster).y, yBefore);
  auto slot = std::make_unique<World>();
  ASSERT_FALSE(loadLevel(*slot, SaveSlotLevel).levelNotLoadable);
  ASSERT_EQ(slot->actorCount, 2);
  EXPECT_EQ(slot->actor(level.monster).y, yBefore);
}

TEST(LevelPassedAnswer, ATickWithoutAnAnswerOnlyReportsThePass) {
  ScratchFolder folder;
  ExitBesideThePlayer level;
  World& world = level.s.w;
  const TickReport report = tick(world, 5000);
  EXPECT_TRUE(report.rules.levelPassed);
  EXPECT_EQ(world.levelPassed, 1);
  EXPECT_TRUE(loadLevel(world, SaveSlotLevel).levelNotLoadable);  // nothing was saved
}

TEST(LevelPassedAnswer, APassedGridLevelShowsTheMenuAndKeepsNoSlot) {
  ScratchFolder folder;
  auto world = std::make_unique<World>();
  world->setUpEmptyWorld();
  world->gridMode = 1;
  world->levelPassed = 1;
  world->paused = world->menuShown = 1;
  FakePlatform layer;
  Shell shell{*world, layer};
  answerLevelPassed(shell, *world);
  EXPECT_EQ(layer.invalidations, 1);
  EXPECT_TRUE(loadLevel(*world, SaveSlotLevel).levelNotLoadable);
}

}  // namespace
}  // namespace zandrix::testing
