/*
 * Checks how monsters pick their way, die and shoot, by calling the walking, control and firing
 * steps directly on small worlds. A walk finds the free directions, compares their number with the
 * one remembered in exitsSeen, and then either keeps going or chooses, drawing from the world's
 * generator when several ways are open. The tests therefore watch the generator state as well as
 * the position: an unchanged state means that no choice was drawn. The wander count and the fire
 * timer belong to the world and are shared by its monsters, so some tests run two monsters
 * together.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "tests/sprite/sprite_fixture.h"

namespace zandrix::testing {
namespace {

using Free = std::array<bool, 4>;  // Left, Right, Up, Down

struct Square {
  int x, y;
  uint32_t flags;
};

// The monster at (100, 100): L 100, R 131, T 100, B 131, probe columns 115 and 116.
TEST(MonsterWalk, FreeDirections) {
  struct Case {
    const char* name;
    int mx, my;
    std::vector<Square> blocks;
    Free free;
    bool goalMode = false;
    bool noClip = false;
  };
  // At x 608 the right edge is column 639, and at y 448 the bottom edge is row 479, the last ones
  // in play. A ladder's middle columns are its x plus 15 and 16: at x 117 they are 132 and 133,
  // clear of the probes, while at 101 they are 116 and 117, and 116 meets the right probe. A
  // ladder ending on row 99 opens only the way up, one beginning on row 132 only the way down.
  const Case cases[] = {
      {"open floor", 100, 100, {}, {1, 1, 0, 0}},
      {"left play edge", 0, 100, {}, {0, 1, 0, 0}},
      {"right play edge", 608, 100, {}, {1, 0, 0, 0}},
      {"solid on the left", 100, 100, {{68, 100, 0}}, {0, 1, 0, 0}},
      {"pushable on the right", 100, 100, {{132, 100, Pushable}}, {1, 0, 0, 0}},
      {"ladder on the right", 100, 100, {{132, 100, Ladder}}, {1, 0, 0, 0}},
      {"pickups and passages let monsters by", 100, 100,
       {{68, 100, Harmful}, {132, 100, ActorPass}, {68, 90, PatronPickup}, {132, 90, Door}}, {1, 1, 0, 0}},
      {"no-clip walks through", 100, 100, {{68, 100, 0}, {132, 100, 0}}, {1, 1, 0, 0}, false, true},
      {"no-clip keeps the play edge", 0, 100, {{132, 100, 0}}, {0, 1, 0, 0}, false, true},
      {"inside a ladder", 100, 100, {{100, 100, Ladder}}, {1, 1, 1, 1}},
      {"ladder middle columns one beside", 100, 100, {{117, 100, Ladder}}, {1, 1, 0, 0}},
      {"ladder middle columns touching the right probe", 100, 100, {{101, 100, Ladder}}, {1, 1, 1, 1}},
      {"ladder ends just above", 100, 100, {{100, 68, Ladder}}, {1, 1, 1, 0}},
      {"ladder begins just below", 100, 100, {{100, 132, Ladder}}, {1, 1, 0, 1}},
      {"ladder top row refuses up", 100, 0, {{100, 0, Ladder}}, {1, 1, 0, 1}},
      {"ladder bottom row refuses down", 100, 448, {{100, 448, Ladder}}, {1, 1, 1, 0}},
      {"solid block above a ladder", 100, 100, {{100, 100, Ladder}, {100, 68, 0}}, {1, 1, 0, 1}},
      {"actor-pass block above a ladder", 100, 100, {{100, 100, Ladder}, {100, 68, ActorPass}}, {1, 1, 1, 1}},
      {"goal mode moves freely", 100, 100, {}, {1, 1, 1, 1}, true},
      {"goal mode top row", 100, 0, {}, {1, 1, 0, 1}, true},
      {"goal mode bottom row", 100, 448, {}, {1, 1, 1, 0}, true},
      {"no-clip does not pass above or below", 100, 100, {{100, 68, 0}, {100, 132, 0}}, {1, 1, 0, 0}, true, true},
  };
  for (const Case& c : cases) {
    SpriteWorld s;
    s.w.goalMode = c.goalMode;
    s.w.cheats.monstersNoClip = c.noClip;
    int m = s.addMonster(c.mx, c.my);
    for (const Square& b : c.blocks) s.addBlock(b.x, b.y, b.flags);
    EXPECT_EQ(monsterFreeDirections(s.w, m), c.free) << c.name;
  }
}

TEST(MonsterWalk, ChoosesAmongTheFreeDirectionsByTheGenerator) {
  // Left and Down free: the draw modulo 2 picks the first or the second.
  SpriteWorld s;
  s.w.goalMode = 1;
  s.w.started = 1;
  s.w.rng.seed(12345);
  // A twin generator with the same seed predicts the draws; it stays in step only if a walk with
  // two free ways draws exactly once.
  Random expected;
  expected.seed(12345);
  int m = s.addMonster(100, 100);
  s.addBlock(132, 100, 0);
  s.addBlock(100, 68, 0);
  int downs = 0;
  for (int k = 0; k < 400; ++k) {
    s.actor(m).x = 100;
    s.actor(m).y = 100;
    // No real count equals -1, so the surroundings look changed and the walk must choose again.
    s.actor(m).exitsSeen = -1;
    s.actor(m).anim = 0;
    s.actor(m).stepLatch = 0;
    monsterWalk(s.w, m);
    // An even draw takes Left, the first free way (anim 1, x 99); an odd one takes Down, the
    // second (anim 4, y 101).
    const bool down = expected.draw() % 2 == 1;
    downs += down ? 1 : 0;
    ASSERT_EQ(s.actor(m).anim, down ? 4 : 1);
    ASSERT_EQ(s.actor(m).x, down ? 100 : 99);
    ASSERT_EQ(s.actor(m).y, down ? 101 : 100);
    ASSERT_EQ(s.actor(m).exitsSeen, 2);
    ASSERT_EQ(s.actor(m).stepLatch, 0);
  }
  EXPECT_GT(downs, 150);
  EXPECT_LT(downs, 250);
  // A single free direction is taken without a draw.
  s.addBlock(68, 100, 0);
  uint32_t before = s.w.rng.state;
  s.actor(m).exitsSeen = -1;
  monsterWalk(s.w, m);
  EXPECT_EQ(s.actor(m).anim, 4);
  EXPECT_EQ(s.w.rng.state, before);
}

TEST(MonsterWalk, TurnsBackAtTheEndsOfAClosedCorridor) {
  SpriteWorld s;
  s.w.started = 1;
  s.w.rng.seed(7);
  int m = s.addMonster(150, 100);
  s.addBlock(36, 100, 0);   // right edge 67
  s.addBlock(300, 100, 0);  // left edge 300
  // The monster is 32 pixels wide, so it can stand from x 68, next to column 67, to x 268, where
  // its right edge is 299.
  int lowest = 1000, highest = -1000, turns = 0;
  uint8_t lastAnim = 0;
  for (int k = 0; k < 1000; ++k) {
    monsterWalk(s.w, m);
    lowest = std::min<int>(lowest, s.actor(m).x);
    highest = std::max<int>(highest, s.actor(m).x);
    // The first walk only sets a direction, so it is not counted as a turn.
    if (lastAnim != 0 && s.actor(m).anim != lastAnim) ++turns;
    lastAnim = s.actor(m).anim;
  }
  EXPECT_EQ(lowest, 68);
  EXPECT_EQ(highest, 268);
  EXPECT_GE(turns, 3);
}

TEST(MonsterWalk, StraightOnPastAnOpeningThenChooses) {
  // Walking right along the floor towards a ladder whose middle columns are 155..156.
  SpriteWorld s;
  s.w.started = 1;
  s.w.rng.seed(99);
  int m = s.addMonster(139, 100, 2);
  s.actor(m).anim = 2;
  s.addBlock(140, 100, Ladder | ActorPass);
  // At x 139 the probes are columns 154 and 155. The count of ways goes from two to four, but this
  // first change only sets stepLatch and the monster walks straight on.
  monsterWalk(s.w, m);  // the right probe meets the ladder: four ways free
  EXPECT_EQ(s.actor(m).x, 140);
  EXPECT_EQ(s.actor(m).stepLatch, 1);
  EXPECT_EQ(s.actor(m).exitsSeen, 4);
  monsterWalk(s.w, m);  // unchanged surroundings: keep going
  monsterWalk(s.w, m);
  EXPECT_EQ(s.actor(m).x, 142);
  EXPECT_EQ(s.w.rng.state, 99u) << "no choice yet";
  Random expected;
  expected.seed(99);
  const bool left = expected.draw() % 2 == 0;
  // At x 142 the probes are 157 and 158, off the ladder. The count changes again, and with the
  // latch set this change brings the draw and clears the latch.
  monsterWalk(s.w, m);  // past the ladder: a choice between Left and Right
  EXPECT_EQ(s.actor(m).stepLatch, 0);
  EXPECT_EQ(s.actor(m).exitsSeen, 2);
  EXPECT_EQ(s.actor(m).x, left ? 141 : 143);
}

TEST(MonsterWalk, AClimbingMonsterKeepsClimbingInSideViewOnly) {
  for (int goalMode : {0, 1}) {
    SpriteWorld s;
    s.w.started = 1;
    s.w.goalMode = goalMode;
    s.w.rng.seed(5);
    int m = s.addMonster(100, 100, 2);
    s.actor(m).anim = 3;
    // With the latch already set, the change from two ways to four would normally bring a choice,
    // so an undrawn generator in side view comes from the climbing rule and not from the latch.
    s.actor(m).stepLatch = 1;
    s.addBlock(100, 100, Ladder);
    monsterWalk(s.w, m);
    EXPECT_EQ(s.actor(m).exitsSeen, 4);
    EXPECT_EQ(s.actor(m).stepLatch, 0);
    if (goalMode) {
      EXPECT_NE(s.w.rng.state, 5u) << "a choice";
    } else {
      EXPECT_EQ(s.actor(m).y, 99);
      EXPECT_EQ(s.actor(m).anim, 3);
      EXPECT_EQ(s.w.rng.state, 5u) << "no choice";
    }
  }
}

TEST(MonsterWalk, WandersAfter161WalksCountedOverAllMonsters) {
  SpriteWorld s;
  s.w.goalMode = 1;
  s.w.started = 1;
  s.w.rng.seed(3);
  // Open goal mode offers four ways, and the remembered count matches, so nothing but the wander
  // count can cause a choice here.
  int a = s.addMonster(100, 100, 4);
  int b = s.addMonster(300, 300, 4);
  s.actor(a).anim = 2;
  s.actor(b).anim = 2;
  for (int k = 0; k < 80; ++k) {
    monsterWalk(s.w, a);
    monsterWalk(s.w, b);
  }
  // Two monsters with 80 walks each make 160; the next walk, by either of them, resets the count
  // and draws.
  EXPECT_EQ(s.w.wanderCount, 160);
  EXPECT_EQ(s.w.rng.state, 3u);
  EXPECT_EQ(s.actor(a).x, 180);
  monsterWalk(s.w, a);
  EXPECT_EQ(s.w.wanderCount, 0);
  EXPECT_NE(s.w.rng.state, 3u) << "the 161st walk chooses anew";
  EXPECT_EQ(s.actor(a).exitsSeen, 4);
}

TEST(MonsterWalk, FirstTickTurnsTowardsTheFirstPlayer) {
  struct Case {
    const char* name;
    std::vector<int> playerXs;
    int started;
    bool leftOpen;
    int expectX;
    uint8_t expectAnim;
  };
  const Case cases[] = {
      {"player on the right", {400}, 0, true, 201, 2},
      {"player on the left", {50}, 0, true, 199, 1},
      {"same column: left", {200}, 0, true, 199, 1},
      {"the first player decides", {50, 400}, 0, true, 199, 1},
  };
  for (const Case& c : cases) {
    SpriteWorld s;
    s.w.started = c.started;
    int m = s.addMonster(200, 100);
    // The players stand 200 rows lower, which has no influence: the turn depends on x alone, and
    // equal x means left.
    for (int x : c.playerXs) s.addActor(Player, x, 300);
    s.w.rng.seed(1);
    monsterWalk(s.w, m);
    EXPECT_EQ(s.actor(m).x, c.expectX) << c.name;
    EXPECT_EQ(s.actor(m).anim, c.expectAnim) << c.name;
    EXPECT_EQ(s.actor(m).exitsSeen, 2) << c.name;
    EXPECT_EQ(s.w.rng.state, 1u) << c.name << ": no draw";
  }
  // Not on later ticks, not without a player, not with one side closed: a choice is drawn.
  for (int variant = 0; variant < 3; ++variant) {
    SpriteWorld s;
    s.w.started = variant == 0 ? 1 : 0;
    int m = s.addMonster(200, 100);
    if (variant != 1) s.addActor(Player, 400, 300);
    // This block ends on column 199 and closes the left side. A single free way needs no draw, so
    // this variant is checked by its direction.
    if (variant == 2) s.addBlock(168, 100, 0);
    s.w.rng.seed(1);
    monsterWalk(s.w, m);
    if (variant == 2) {
      EXPECT_EQ(s.actor(m).anim, 2) << "the only free way";
    } else {
      EXPECT_NE(s.w.rng.state, 1u) << variant;
    }
  }
}

TEST(MonsterWalk, StandsStillWhenDeadFallingOrThePlayerIsDead) {
  // Each variant spoils one condition for a monster otherwise set to walk right: its health, its
  // footing, a living player, or its kind.
  for (int variant = 0; variant < 4; ++variant) {
    SpriteWorld s;
    s.w.started = 1;
    int m = s.addMonster(200, 100, 2);
    s.actor(m).anim = 2;
    if (variant == 0) s.actor(m).health = 0;
    if (variant == 1) s.actor(m).falling = 1;
    if (variant == 2) s.w.playerDead = 1;
    if (variant == 3) s.actor(m).kind = 12;
    monsterWalk(s.w, m);
    EXPECT_EQ(s.actor(m).x, 200) << variant;
  }
}

TEST(MonsterTail, DyingCountdownRemovesTheMonster) {
  SpriteWorld s;
  int m = s.addMonster(200, 100);
  s.addMonster(400, 100);
  s.actor(m).health = 0;
  // A countdown of 3 lasts three control steps. The third returns true because the actor is gone,
  // and its index then belongs to the next actor in the table.
  s.actor(m).dyingTicks = 3;
  EXPECT_FALSE(controlStep(s.w, m));
  EXPECT_EQ(s.actor(m).anim, 5);
  EXPECT_EQ(s.actor(m).dyingTicks, 2);
  EXPECT_FALSE(controlStep(s.w, m));
  EXPECT_TRUE(controlStep(s.w, m));
  EXPECT_EQ(s.w.actorCount, 1);
  EXPECT_EQ(s.actor(0).x, 400);
  // Killed without a countdown: removed at its first control step.
  s.actor(0).health = 0;
  EXPECT_TRUE(controlStep(s.w, 0));
  EXPECT_EQ(s.w.actorCount, 0);
}

TEST(MonsterTail, OneFireTimerForAllMonsters) {
  SpriteWorld s;
  s.w.rng.seed(42);
  int a = s.addMonster(200, 100);
  int b = s.addMonster(400, 100);
  // Both monsters are armed and face sideways, so the second one's silence can only come from the
  // shared timer.
  for (int m : {a, b}) {
    s.actor(m).patrons = 1;
    s.actor(m).anim = 2;
  }
  s.w.monsterFireTick = 1000;
  s.w.monsterFireInterval = 150;
  // The timer is due after 1000 + 150 = 1150, and the tick count must pass that sum, so 1150 is
  // too early and 1151 fires.
  s.w.tickCount = 1150;
  monsterTail(s.w, a);
  EXPECT_EQ(s.w.actorCount, 2) << "not after the interval yet";
  s.w.tickCount = 1151;
  monsterTail(s.w, a);
  monsterTail(s.w, b);
  ASSERT_EQ(s.w.actorCount, 3) << "one shot for the whole level";
  EXPECT_EQ(s.actor(2).kind, MonsterShot);
  // The shot starts just beyond the right edge of the monster, 200 + 32, and firing uses up no
  // patrons.
  EXPECT_EQ(s.actor(2).x, 232);
  EXPECT_EQ(s.actor(a).patrons, 1);
  EXPECT_EQ(s.w.monsterFireTick, 1151u);
  EXPECT_GE(s.w.monsterFireInterval, 100u);
  EXPECT_LE(s.w.monsterFireInterval, 499u);
}

TEST(MonsterTail, FireRules) {
  struct Case {
    const char* name;
    uint8_t patrons, anim;
    uint32_t fireTick, interval;
    int32_t tickCount;
    bool fires;
  };
  // An interval below 100 is replaced by a drawn one from 100 to 499 before the timer is tested,
  // so tick 99 can never fire and tick 500 must, whatever the draw. In the last row 0xFFFFFF00 +
  // 0x200 wraps to 0x100, which tick 0x101 has passed; a wider sum would hold the shot back.
  const Case cases[] = {
      {"walking left", 1, 1, 0, 200, 201, true},
      {"walking up", 1, 3, 0, 200, 201, false},
      {"no patrons", 0, 1, 0, 200, 201, false},
      {"an unset interval is drawn first", 1, 1, 0, 0, 99, false},
      {"an unset interval is drawn first, long ago", 1, 1, 0, 0, 500, true},
      {"the sum wraps as unsigned", 1, 2, 0xFFFFFF00u, 0x200u, 0x101, true},
  };
  for (const Case& c : cases) {
    SpriteWorld s;
    s.w.rng.seed(8);
    int m = s.addMonster(200, 100);
    s.actor(m).patrons = c.patrons;
    s.actor(m).anim = c.anim;
    s.w.monsterFireTick = c.fireTick;
    s.w.monsterFireInterval = c.interval;
    s.w.tickCount = c.tickCount;
    // The step returns false even when it fires, since the monster itself stays in the table.
    EXPECT_FALSE(monsterTail(s.w, m));
    EXPECT_EQ(s.w.actorCount, c.fires ? 2 : 1) << c.name;
    if (c.interval < 100 && c.patrons && c.anim <= 2) {
      EXPECT_GE(s.w.monsterFireInterval, 100u) << c.name;
    }
  }
}

}  // namespace
}  // namespace zandrix::testing
