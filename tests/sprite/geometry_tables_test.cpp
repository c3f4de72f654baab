/*
 * Pins down the rectangle arithmetic, the removal of records from the block and actor tables, and
 * the stepping of animation frames. Each test builds its own SpriteWorld, adds records, calls one
 * of the game's functions and compares fields with values worked out by hand. Removal shifts later
 * records down, so an index kept elsewhere, such as bombActor, has to follow its record.
 */
#include <gtest/gtest.h>

#include "tests/sprite/sprite_fixture.h"

namespace zandrix::testing {
namespace {

TEST(Geometry, SolidRectangleIsPositionPlusBounds) {
  SpriteWorld s;
  // Each edge is the position plus the matching bound: -5 + 3 = -2 on the left and -5 + 20 = 15 on
  // the right.
  int b = s.addBlock(-5, 100, 0, {3, 4, 20, 30});
  Rect r = solidRect(s.block(b));
  EXPECT_EQ(r.l, -2);
  EXPECT_EQ(r.t, 104);
  EXPECT_EQ(r.r, 15);
  EXPECT_EQ(r.b, 130);
  // Actors take the bounds of their first animation.
  int a = s.addActor(Player, 10, 20, {1, 2, 3, 4});
  // A change to another animation must not show: the right edge stays 10 + 3 = 13.
  s.actor(a).animations[3].right = 31;
  r = solidRect(s.actor(a));
  EXPECT_EQ(r.r, 13);
}

TEST(Geometry, SpanOverlapAcceptsSpansInEitherOrder) {
  struct Case {
    int a1, a2, b1, b2;
    bool overlap;
  };
  // Both ends belong to a span, so 0..10 meets 10..20 while 0..9 does not. A reversed pair such as
  // 32, 0 is read as 0..32 and therefore covers 5..6.
  const Case cases[] = {
      {0, 10, 10, 20, true},   // one shared pixel
      {0, 9, 10, 20, false},   // adjacent, no overlap
      {21, 30, 10, 20, false},
      {12, 14, 10, 20, true},  // inside
      {10, 0, 10, 20, true},   // reversed span
      {32, 0, 5, 6, true},     // bounds of an empty picture span the cell
  };
  for (const Case& c : cases) {
    EXPECT_EQ(spanOverlap(c.a1, c.a2, c.b1, c.b2), c.overlap) << c.a1 << ".." << c.a2;
  }
}

// Only the corners of the first rectangle are tested, so the order of the arguments matters: one
// lying inside Q touches it, but one that surrounds Q does not.
TEST(Geometry, CornerTouchNeedsACornerInside) {
  const Rect q{10, 10, 20, 20};
  struct Case {
    Rect a;
    bool touch;
  };
  const Case cases[] = {
      {{0, 0, 10, 10}, true},     // (R, B) on Q's top-left corner
      {{20, 20, 30, 30}, true},   // (L, T) on Q's bottom-right corner
      {{0, 15, 10, 40}, true},    // (R, T) on Q's left edge
      {{21, 0, 30, 10}, false},   // one column beyond
      {{0, 12, 40, 18}, false},   // crosses Q with no corner inside
      {{12, 12, 18, 18}, true},   // wholly inside
      {{0, 0, 40, 40}, false},    // wholly around
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cornerTouch(c.a, q), c.touch) << c.a.l << "," << c.a.t << "," << c.a.r << "," << c.a.b;
  }
  Rect g = grown(q, 32);
  EXPECT_EQ(g.l, -22);
  EXPECT_EQ(g.b, 52);
}

TEST(Tables, RemovingABlockMovesTheLaterOnesDownAndClearsTheLast) {
  SpriteWorld s;
  s.addBlock(0, 0, Loose);
  s.addBlock(32, 0, Pushable);
  s.addBlock(64, 0, Ladder);
  // Kept to show that the last slot holds the same allocation after the removal, emptied rather
  // than freed or handed to a neighbour.
  Block* thirdRecord = s.w.blocks[2].get();
  removeBlock(s.w, 0);
  ASSERT_EQ(s.w.blockCount, 2);
  EXPECT_EQ(s.block(0).x, 32);
  EXPECT_EQ(s.block(0).flags, Pushable);
  EXPECT_FALSE(s.block(0).image.empty());
  EXPECT_EQ(s.block(1).flags, Ladder);
  // The record at the old end stays allocated, zero-filled.
  ASSERT_EQ(s.w.blocks[2].get(), thirdRecord);
  EXPECT_EQ(s.w.blocks[2]->x, 0);
  EXPECT_EQ(s.w.blocks[2]->flags, 0u);
  EXPECT_TRUE(s.w.blocks[2]->image.empty());
  EXPECT_EQ(s.w.blocks[2]->right, 0);
}

TEST(Tables, RemovalOutsideTheRecordsInPlayChangesNothing) {
  SpriteWorld s;
  s.addBlock(0, 0, Loose);
  s.addActor(Player, 0, 0);
  // With one record in play only index 0 is valid. The value 1 is the first slot past the count,
  // and MaxBlocks lies past the table itself.
  for (int i : {-1, 1, 5, MaxBlocks}) removeBlock(s.w, i);
  for (int i : {-1, 1, MaxActors}) removeActor(s.w, i);
  EXPECT_EQ(s.w.blockCount, 1);
  EXPECT_EQ(s.w.actorCount, 1);
  EXPECT_EQ(s.block(0).flags, Loose);
  EXPECT_EQ(s.actor(0).kind, Player);
}

TEST(Tables, RemovingAnActorKeepsTheBombIndexOnTheBomb) {
  SpriteWorld s;
  s.addActor(Monster, 0, 0);
  s.addActor(Player, 40, 0);
  s.addActor(PlacedBomb, 80, 0);
  s.addActor(PlayerShot, 120, 0);
  s.w.bombActor = 2;
  removeActor(s.w, 3);  // above the bomb: unchanged
  EXPECT_EQ(s.w.bombActor, 2);
  // Index 0 lies below the bomb, so the bomb slides from 2 to 1 and bombActor has to drop by one
  // with it.
  removeActor(s.w, 0);
  EXPECT_EQ(s.w.bombActor, 1);
  EXPECT_EQ(s.actor(s.w.bombActor).kind, PlacedBomb);
  EXPECT_EQ(s.actor(0).kind, Player);
  EXPECT_EQ(s.w.actorCount, 2);
  EXPECT_EQ(s.w.actors[2]->kind, 0);
}

TEST(FrameStep, AdvancesAllSixAnimationsEveryPeriod) {
  struct Case {
    uint8_t period;
    int ticksBetweenSteps;
  };
  // A period of 0 acts as 3, giving steps at ticks 0, 3, 6 and 9; the other periods are used as
  // they are.
  for (const Case c : {Case{0, 3}, Case{1, 1}, Case{4, 4}}) {
    SpriteWorld s;
    int a = s.addActor(4, 0, 0);
    Actor& actor = s.actor(a);
    actor.animPeriod = c.period;
    // Far above what ten ticks can reach, so no loop back to the start disturbs the count of
    // steps.
    for (Animation& animation : actor.animations) animation.lastFrame = 200;
    std::vector<int> stepTicks;
    for (int t = 0; t < 10; ++t) {
      uint8_t before = actor.animations[0].frame;
      frameStep(s.w, a);
      if (actor.animations[0].frame != before) stepTicks.push_back(t);
      for (const Animation& animation : actor.animations) EXPECT_EQ(animation.frame, actor.animations[0].frame);
    }
    ASSERT_GE(stepTicks.size(), 2u);
    EXPECT_EQ(stepTicks[0], 0) << "a countdown of 0 steps at once";
    EXPECT_EQ(stepTicks[1] - stepTicks[0], c.ticksBetweenSteps) << int(c.period);
  }
}

TEST(FrameStep, LoopsWithinTheStoredFrames) {
  struct Case {
    uint8_t first, last, frame;
    std::vector<int> expected;
  };
  // The frame goes up by one and returns to the first frame once it passes the last frame or 63.
  // From 62 in 60..255 this gives 63, 60, 61. With 70..80 the start itself is held to 63, so 63
  // stays put, while a frame below the loop, such as 10, simply counts on to 11.
  const Case cases[] = {
      {2, 4, 2, {3, 4, 2, 3}},
      {2, 4, 9, {2, 3, 4, 2}},       // a frame above the loop jumps to its start
      {60, 255, 62, {63, 60, 61}},   // never beyond frame 63
      {70, 80, 10, {11}},             // first frame beyond the stored ones
      {70, 80, 63, {63, 63}},
      {0, 0, 0, {0, 0}},
  };
  for (const Case& c : cases) {
    SpriteWorld s;
    int a = s.addActor(4, 0, 0);
    Actor& actor = s.actor(a);
    // A period of 1 makes every call a step, so each expected value matches one call.
    actor.animPeriod = 1;
    for (Animation& animation : actor.animations) {
      animation.firstFrame = c.first;
      animation.lastFrame = c.last;
      animation.frame = c.frame;
    }
    for (int expected : c.expected) {
      frameStep(s.w, a);
      EXPECT_EQ(actor.animations[5].frame, expected) << int(c.first) << ".." << int(c.last);
      EXPECT_LE(actor.animations[5].frame, LastFrameIndex);
    }
  }
}

}  // namespace
}  // namespace zandrix::testing
