/*
 * Checks small world types on their own: pixel storage, frame lookup, the random generator, the
 * cheat flags and the empty world. Each test builds its own objects, so no state passes from one
 * to the next.
 */
#include <gtest/gtest.h>

#include "game/world/world.h"

namespace zandrix {
namespace {

TEST(Picture, TakesNoMemoryUntilAPixelIsSet) {
  Picture picture;
  EXPECT_TRUE(picture.empty());
  EXPECT_EQ(picture.pixel(31, 31), 0u);
  // Writing 0 to an empty picture must leave it empty, since a missing pixel already reads as 0.
  picture.setPixel(3, 4, 0);
  EXPECT_TRUE(picture.empty());
  picture.setPixel(3, 4, 0xFF0000FFu);
  ASSERT_FALSE(picture.empty());
  EXPECT_EQ(picture.pixel(3, 4), 0xFF0000FFu);
  // The flat index is the first coordinate times 32 plus the second, here 100.
  EXPECT_EQ(picture.at(3 * 32 + 4), 0xFF0000FFu);

  Sprite32 zero{};
  picture.assign(zero);
  EXPECT_TRUE(picture.empty());
}

TEST(Picture, CopiesAreDeep) {
  Picture a;
  a.setPixel(0, 0, 0x01000000u);
  Picture b = a;
  b.setPixel(0, 0, 0x02000000u);
  EXPECT_EQ(a.pixel(0, 0), 0x01000000u);
  EXPECT_EQ(b.pixel(0, 0), 0x02000000u);
}

TEST(Animation, FramesBeyondTheStoredOnesAreTransparent) {
  Animation animation;
  animation.frames[63].setPixel(1, 1, 0xFF000000u);
  EXPECT_EQ(animation.picture(63).pixel(1, 1), 0xFF000000u);
  EXPECT_TRUE(animation.picture(64).empty());
  EXPECT_TRUE(animation.picture(255).empty());
}

TEST(Random, FollowsTheLinearCongruentialRule) {
  Random rng;
  rng.seed(1);
  // state = 1 * 214013 + 2531011 = 2745024; (2745024 >> 16) & 0x7FFF = 41
  EXPECT_EQ(rng.draw(), 41);
  EXPECT_EQ(rng.state, 2745024u);
}

TEST(Cheats, IndexedInDialogOrder) {
  Cheats cheats;
  EXPECT_FALSE(cheats.any());
  cheats.at(4) = 1;
  EXPECT_EQ(cheats.playerNoDead, 1);
  EXPECT_TRUE(cheats.any());
  EXPECT_STREQ(Cheats::name(8), "noLimitPatrons");
}

TEST(World, EmptyWorldHoldsOneZeroRecordInEachTable) {
  World world;
  // A stale count, so the zero checked below must come from setUpEmptyWorld.
  world.blockCount = 3;
  world.setUpEmptyWorld();
  EXPECT_EQ(world.blockCount, 0);
  EXPECT_EQ(world.actorCount, 0);
  ASSERT_TRUE(world.blocks[0]);
  ASSERT_TRUE(world.actors[0]);
  EXPECT_FALSE(world.blocks[1]);
  EXPECT_EQ(world.actor(0).health, 0);
}

}  // namespace
}  // namespace zandrix
