/*
 * Builds small worlds by hand, runs single game steps or whole ticks on them, and checks where the
 * sprites end up. The fall tests set a block or an actor above various supporters and expect
 * either one pixel of movement or a cleared falling flag. The contact tests check that touching
 * blocks dissolve and that goal squares and the boxes on them are counted. Table rows get a fresh
 * world, so sprites and counts do not carry over.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/sprite/sprite_fixture.h"

namespace zandrix::testing {
namespace {

// Something placed near the falling sprite; flagsOrKind holds block flags when isActor is false
// and an actor kind, cut to eight bits, when it is true.
struct Supporter {
  bool isActor;
  int x, y;
  uint32_t flagsOrKind;
};

// A loose block at (100, 100): B 131, the row under it 132.
TEST(BlockFall, SupportCases) {
  struct Case {
    const char* name;
    int y;
    uint32_t flags;
    std::vector<Supporter> below;
    bool falls;
  };
  // At y 446 the block ends on row 477 and may still move to 478. It covers columns 100 to 131, so
  // a supporter at x 131 shares one column and holds it, while one at 132 shares none. The ladder
  // at (90, 120) contains the corner (100, 131) and holds the block; a ladder starting at row 132
  // contains no part of it, so BlockPass lets it through.
  const Case cases[] = {
      {"over nothing", 100, Loose, {}, true},
      {"not loose", 100, 0, {}, false},
      {"bottom edge reaches 478", 446, Loose, {}, true},
      {"rests with its bottom on 478", 447, Loose, {}, false},
      {"on a solid block", 100, Loose, {{false, 100, 132, 0}}, false},
      {"on an actor-pass block", 100, Loose, {{false, 100, 132, ActorPass}}, false},
      {"through a block-pass block", 100, Loose, {{false, 100, 132, BlockPass}}, true},
      {"solid block one row lower", 100, Loose, {{false, 100, 133, 0}}, true},
      {"solid block beside", 100, Loose, {{false, 132, 132, 0}}, true},
      {"solid block overlapping by one column", 100, Loose, {{false, 131, 132, 0}}, false},
      {"corner inside a block-pass ladder", 100, Loose, {{false, 90, 120, Ladder | BlockPass}}, false},
      {"on top of a block-pass ladder", 100, Loose, {{false, 100, 132, Ladder | BlockPass}}, true},
      {"on a monster's head", 100, Loose, {{true, 100, 132, Monster}}, false},
      {"on a shot", 100, Loose, {{true, 100, 132, PlayerShot}}, false},
  };
  for (const Case& c : cases) {
    SpriteWorld s;
    int b = s.addBlock(100, c.y, c.flags);
    for (const Supporter& o : c.below) {
      o.isActor ? void(s.addActor(static_cast<uint8_t>(o.flagsOrKind), o.x, o.y))
                : void(s.addBlock(o.x, o.y, o.flagsOrKind));
    }
    // The flag starts raised, so a supported block shows that the step itself clears it.
    s.block(b).falling = 1;
    blockFallStep(s.w, b);
    EXPECT_EQ(s.block(b).y, c.y + (c.falls ? 1 : 0)) << c.name;
    EXPECT_EQ(s.block(b).falling, c.falls ? 1 : 0) << c.name;
  }
}

// An actor at (100, 100): B 131.
TEST(ActorFall, SupportCases) {
  struct Case {
    const char* name;
    uint8_t kind;
    int y;
    std::vector<Supporter> below;
    bool falls;
    bool goalMode = false;
    bool playerNoGravity = false;
    bool monstersNoGravity = false;
  };
  // For actors it is ActorPass that opens a block and BlockPass that does not. A ladder carries an
  // actor on its top even with ActorPass set. Goal mode holds players and monsters, yet a placed
  // bomb still falls.
  const Case cases[] = {
      {"player over nothing", Player, 100, {}, true},
      {"rests with its bottom on 478", Player, 447, {}, false},
      {"on a solid block", Player, 100, {{false, 100, 132, 0}}, false},
      {"through an actor-pass block", Player, 100, {{false, 100, 132, ActorPass}}, true},
      {"on an actor-pass ladder", Player, 100, {{false, 100, 132, ActorPass | Ladder}}, false},
      {"corner inside a ladder", Player, 100, {{false, 110, 120, ActorPass | Ladder}}, false},
      {"on a block-pass block", Player, 100, {{false, 100, 132, BlockPass}}, false},
      {"on another actor", Player, 100, {{true, 100, 132, 12}}, false},
      {"player without gravity", Player, 100, {}, false, false, true},
      {"monster without gravity", Monster, 100, {}, false, false, false, true},
      {"player while only monsters float", Player, 100, {}, true, false, false, true},
      {"player in goal mode", Player, 100, {}, false, true},
      {"monster in goal mode", Monster, 100, {}, false, true},
      {"placed bomb in goal mode", PlacedBomb, 100, {}, true, true},
      {"passive object", 12, 100, {}, true},
      {"player shot", PlayerShot, 100, {}, false},
      {"monster shot", MonsterShot, 100, {}, false},
  };
  for (const Case& c : cases) {
    SpriteWorld s;
    s.w.goalMode = c.goalMode;
    s.w.cheats.playerNoGravity = c.playerNoGravity;
    s.w.cheats.monstersNoGravity = c.monstersNoGravity;
    int a = s.addActor(c.kind, 100, c.y);
    for (const Supporter& o : c.below) {
      o.isActor ? void(s.addActor(static_cast<uint8_t>(o.flagsOrKind), o.x, o.y))
                : void(s.addBlock(o.x, o.y, o.flagsOrKind));
    }
    s.actor(a).falling = 1;
    actorFallStep(s.w, a);
    EXPECT_EQ(s.actor(a).y, c.y + (c.falls ? 1 : 0)) << c.name;
    EXPECT_EQ(s.actor(a).falling, c.falls ? 1 : 0) << c.name;
  }
}

// From y 400 the block takes 47 ticks to reach 447, where its bottom is 447 + 31 = 478; the 48th
// tick must leave it there.
TEST(BlockFall, LooseBlockFallsOnePixelPerTickUntilRow478) {
  SpriteWorld s;
  int b = s.addBlock(100, 400, Loose);
  for (int t = 1; t <= 47; ++t) {
    s.tick();
    EXPECT_EQ(s.block(b).y, 400 + t);
  }
  s.tick();
  EXPECT_EQ(s.block(b).y, 447);
  EXPECT_EQ(solidRect(s.block(b)).b, 478);
}

TEST(BlockContact, DissolverRemovesTouchingDissolvableBlocks) {
  struct Case {
    const char* name;
    int dissolvableX, dissolvableY;
    uint8_t falling;
    bool removed;
  };
  // The dissolver starts at row 100. A block at y 68 ends on row 99 and touches it; at y 67 it
  // ends on row 98, leaving one row between them.
  const Case cases[] = {
      {"resting on it", 100, 68, 0, true},
      {"beside it", 68, 100, 0, true},
      {"one row apart", 100, 67, 0, false},
      {"falling this tick", 100, 68, 1, false},
  };
  for (const Case& c : cases) {
    SpriteWorld s;
    s.addBlock(100, 100, Dissolver);
    int d = s.addBlock(c.dissolvableX, c.dissolvableY, Dissolvable);
    // This distant block shows that a removal closes the gap in the table: it moves from index 2
    // to 1.
    s.addBlock(300, 300, Pushable);
    s.block(d).falling = c.falling;
    EXPECT_EQ(blockContactStep(s.w, d), c.removed) << c.name;
    EXPECT_EQ(s.w.blockCount, c.removed ? 2 : 3) << c.name;
    EXPECT_EQ(s.block(0).flags, Dissolver) << c.name;
    EXPECT_EQ(s.block(1).flags, c.removed ? Pushable : Dissolvable) << c.name;
  }
}

struct Square {
  int x, y;
  uint32_t flags;
};

TEST(BlockContact, CountsGoalSquaresAndDistinctBoxesOnThem) {
  constexpr uint32_t Goal = ActorPass | BlockPass;
  struct Case {
    const char* name;
    std::vector<Square> blocks;
    int goals, covered;
    bool goalMode = true;
  };
  // A goal at 100 ends on column 131, so a box at 132 touches it and one at 133 does not. The box
  // at 116 spans columns 116 to 147 and meets both goals but counts once, whereas two boxes on one
  // goal give a covered count above the goal count.
  const Case cases[] = {
      {"no goal squares", {{0, 0, 0}}, 0, 0},
      {"an empty goal", {{100, 100, Goal}}, 1, 0},
      {"a box on it", {{100, 100, Goal}, {100, 100, Pushable}}, 1, 1},
      {"a box beside it within one pixel", {{100, 100, Goal}, {132, 100, Pushable}}, 1, 1},
      {"a box one pixel away", {{100, 100, Goal}, {133, 100, Pushable}}, 1, 0},
      {"one box over two goals counts once", {{100, 100, Goal}, {132, 100, Goal}, {116, 100, Pushable}}, 2, 1},
      {"two boxes on one goal both count", {{100, 100, Goal}, {90, 100, Pushable}, {110, 100, Pushable}}, 1, 2},
      {"a solid block does not cover", {{100, 100, Goal}, {100, 100, 0}}, 1, 0},
      {"only in goal mode", {{100, 100, Goal}, {100, 100, Pushable}}, 0, 0, false},
  };
  for (const Case& c : cases) {
    SpriteWorld s;
    s.w.goalMode = c.goalMode;
    for (const Square& b : c.blocks) s.addBlock(b.x, b.y, b.flags);
    for (int i = 0; i < s.w.blockCount; ++i) blockContactStep(s.w, i);
    EXPECT_EQ(s.w.goalCount, c.goals) << c.name;
    EXPECT_EQ(s.w.boxesOnGoals, c.covered) << c.name;
  }
}

}  // namespace
}  // namespace zandrix::testing
