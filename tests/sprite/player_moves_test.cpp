/*
 * Checks how the player's steps answer to play area edges, blocks and ladders, and how pushed
 * blocks move along. The first three tests are tables: for each row a fresh world gets one player
 * and the listed blocks, one move function runs directly, and position, animation and the first
 * block are compared. The last two tests go through controlStep instead, where held keys choose
 * the moves and a falling player takes none. No full tick runs here, so gravity never interferes
 * and a test that needs a falling player sets the flag itself.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/sprite/sprite_fixture.h"

namespace zandrix::testing {
namespace {

struct PlacedBlock {
  int x, y;
  // Zero makes a plain solid block, which stops the player; the flags add or lift behaviour.
  uint32_t flags;
};

enum class Move { Left, Right, Up, Down };

// Rows fill this by position, so a new field belongs at the end with a default, or the existing
// rows shift their meaning.
struct MoveCase {
  const char* name;
  Move move;
  int px, py;  // the player, a full 32 x 32 cell
  std::vector<PlacedBlock> blocks;
  // An expected anim of 1, 2, 3 or 4 means a step left, right, up or down was taken; 0 means it
  // was refused and anim kept its starting value.
  int expectPx, expectPy, expectAnim;
  // A row that lists blocks must give these even when block 0 stays put, since the defaults would
  // demand that it ends at (0, 0).
  int expectB0x = 0, expectB0y = 0;  // block 0 afterwards, when there is one
  // False leaves the world in side view, where vertical moves need a ladder; true allows free
  // vertical moves and vertical pushing.
  bool goalMode = false;
  bool noClip = false;
};

void run(const MoveCase& c) {
  SpriteWorld s;
  s.w.goalMode = c.goalMode;
  s.w.cheats.playerNoClip = c.noClip;
  int p = s.addActor(Player, c.px, c.py);
  // The order of the list matters: its first entry becomes block 0, the one whose final position
  // is compared.
  for (const PlacedBlock& b : c.blocks) s.addBlock(b.x, b.y, b.flags);
  switch (c.move) {
    case Move::Left: walkLeft(s.w, p); break;
    case Move::Right: walkRight(s.w, p); break;
    case Move::Up: moveUp(s.w, p); break;
    case Move::Down: moveDown(s.w, p); break;
  }
  EXPECT_EQ(s.actor(p).x, c.expectPx) << c.name;
  EXPECT_EQ(s.actor(p).y, c.expectPy) << c.name;
  EXPECT_EQ(s.actor(p).anim, c.expectAnim) << c.name;
  // Without blocks there is no block 0 to read, and the expected values are mere placeholders.
  if (!c.blocks.empty()) {
    EXPECT_EQ(s.block(0).x, c.expectB0x) << c.name;
    EXPECT_EQ(s.block(0).y, c.expectB0y) << c.name;
  }
}

// The player stands at x 100 (L 100, R 131); the column left of it is 99,
// so a block at x 68 stands right beside it.
TEST(PlayerMoves, WalkingAndPushingSideways) {
  // A 32-pixel player at x 607 has its right edge at 607 + 31 = 638 and goes no further. For
  // pushes, the block at 68 covers columns 68 to 99, so one at 36, covering 36 to 67, is what it
  // would run into. No-clip moves the player two pixels where a push happens: 100 becomes 98 while
  // the block goes from 68 to 67.
  const MoveCase cases[] = {
      {"open floor", Move::Left, 100, 100, {}, 99, 100, 1},
      {"left edge at 0", Move::Left, 0, 100, {}, 0, 100, 0},
      {"left edge reaches 0", Move::Left, 1, 100, {}, 0, 100, 1},
      {"right edge 638 stops", Move::Right, 607, 100, {}, 607, 100, 0},
      {"right edge reaches 638", Move::Right, 606, 100, {}, 607, 100, 2},
      {"solid block stops", Move::Left, 100, 100, {{68, 100, 0}}, 100, 100, 0, 68, 100},
      {"ladder stops sideways", Move::Left, 100, 100, {{68, 100, Ladder}}, 100, 100, 0, 68, 100},
      {"actor-pass block never stops", Move::Left, 100, 100, {{68, 100, ActorPass}}, 99, 100, 1, 68, 100},
      {"block below the player's rows", Move::Left, 100, 100, {{68, 132, 0}}, 99, 100, 1, 68, 132},
      {"block one row into the player's rows", Move::Left, 100, 100, {{68, 131, 0}}, 100, 100, 0, 68, 131},
      {"push left", Move::Left, 100, 100, {{68, 100, Pushable}}, 99, 100, 1, 67, 100},
      {"push right", Move::Right, 100, 100, {{132, 100, Pushable}}, 101, 100, 2, 133, 100},
      {"push against solid", Move::Left, 100, 100, {{68, 100, Pushable}, {36, 100, 0}}, 100, 100, 0, 68, 100},
      {"push a row of two", Move::Left, 100, 100, {{68, 100, Pushable}, {36, 100, Pushable}}, 100, 100, 0, 68,
       100},
      {"push into block-pass", Move::Left, 100, 100, {{68, 100, Pushable}, {36, 100, BlockPass}}, 99, 100, 1, 67,
       100},
      {"push into teleport", Move::Left, 100, 100, {{68, 100, Pushable}, {36, 100, BlockPass | Teleport}}, 100,
       100, 0, 68, 100},
      {"push into exit", Move::Left, 100, 100, {{68, 100, Pushable}, {36, 100, BlockPass | Exit}}, 100, 100, 0,
       68, 100},
      {"push over the left edge", Move::Left, 32, 100, {{0, 100, Pushable}}, 32, 100, 0, 0, 100},
      {"push over the right edge", Move::Right, 576, 100, {{608, 100, Pushable}}, 576, 100, 0, 608, 100},
      {"far block not sharing rows", Move::Left, 100, 100, {{68, 100, Pushable}, {36, 132, 0}}, 99, 100, 1, 67,
       100},
      {"no-clip walks through", Move::Left, 100, 100, {{68, 100, 0}}, 99, 100, 1, 68, 100, false, true},
      {"no-clip pushes two pixels", Move::Left, 100, 100, {{68, 100, Pushable}}, 98, 100, 1, 67, 100, false, true},
      {"no-clip push is never blocked", Move::Left, 32, 100, {{0, 100, Pushable}}, 30, 100, 1, -1, 100, false,
       true},
  };
  for (const MoveCase& c : cases) run(c);
}

// The player at (100, 100): T 100, B 131.
TEST(PlayerMoves, ClimbingNeedsALadderInSideView) {
  // Reach is tested to the pixel. A ladder at y 68 ends at row 99, directly above the player, and
  // permits the climb; at y 67 it ends at row 98 and does not. Sideways, a ladder at x 131 still
  // shares the player's last column, while one at 132 shares none. A permitting ladder is not
  // enough, as a solid block overhead still refuses the step.
  const MoveCase cases[] = {
      {"no ladder", Move::Up, 100, 100, {}, 100, 100, 0},
      {"corner inside a ladder", Move::Up, 100, 100, {{110, 90, Ladder}}, 100, 99, 3, 110, 90},
      {"ladder ends just above", Move::Up, 100, 100, {{100, 68, Ladder}}, 100, 99, 3, 100, 68},
      {"ladder above at the right edge column", Move::Up, 100, 100, {{131, 68, Ladder}}, 100, 99, 3, 131, 68},
      {"ladder above but beside", Move::Up, 100, 100, {{132, 68, Ladder}}, 100, 100, 0, 132, 68},
      {"ladder ends two rows above", Move::Up, 100, 100, {{100, 67, Ladder}}, 100, 100, 0, 100, 67},
      {"the scan goes past ladders that meet no test", Move::Up, 100, 100,
       {{300, 300, Ladder}, {110, 90, Ladder}}, 100, 99, 3, 300, 300},
      {"top row refuses", Move::Up, 100, 0, {{100, 0, Ladder}}, 100, 0, 0, 100, 0},
      {"ladder begins just below", Move::Down, 100, 100, {{100, 132, Ladder}}, 100, 101, 4, 100, 132},
      {"ladder begins two rows below", Move::Down, 100, 100, {{100, 133, Ladder}}, 100, 100, 0, 100, 133},
      {"bottom row refuses", Move::Down, 100, 448, {{100, 440, Ladder}}, 100, 448, 0, 100, 440},
      {"solid block above a ladder", Move::Up, 100, 100, {{100, 68, 0}, {100, 100, Ladder}}, 100, 100, 0, 100,
       68},
      {"actor-pass block above", Move::Up, 100, 100, {{100, 68, ActorPass}, {100, 100, Ladder}}, 100, 99, 3, 100,
       68},
      {"pushable is a plain obstacle in side view", Move::Up, 100, 100, {{100, 68, Pushable}, {100, 100, Ladder}},
       100, 100, 0, 100, 68},
      {"no-clip climbs through", Move::Up, 100, 100, {{100, 68, 0}, {100, 100, Ladder}}, 100, 99, 3, 100, 68,
       false, true},
  };
  for (const MoveCase& c : cases) run(c);
}

TEST(PlayerMoves, FreeVerticalMovesAndPushesInGoalMode) {
  // Rows without blocks write 0, 0 only to reach goalMode by position. Downwards the last row is
  // 479: from y 447 the bottom edge moves from 478 to 479, and at 448 it stops.
  const MoveCase cases[] = {
      {"up without ladder", Move::Up, 100, 100, {}, 100, 99, 3, 0, 0, true},
      {"up to row 0", Move::Up, 100, 1, {}, 100, 0, 3, 0, 0, true},
      {"row 0 stops", Move::Up, 100, 0, {}, 100, 0, 0, 0, 0, true},
      {"down to row 479", Move::Down, 100, 447, {}, 100, 448, 4, 0, 0, true},
      {"row 479 stops", Move::Down, 100, 448, {}, 100, 448, 0, 0, 0, true},
      {"push up", Move::Up, 100, 100, {{100, 68, Pushable}}, 100, 99, 3, 100, 67, true},
      {"push down", Move::Down, 100, 100, {{100, 132, Pushable}}, 100, 101, 4, 100, 133, true},
      {"push up against solid", Move::Up, 100, 100, {{100, 68, Pushable}, {100, 36, 0}}, 100, 100, 0, 100, 68, true},
      {"push up out of the play area", Move::Up, 100, 32, {{100, 0, Pushable}}, 100, 32, 0, 100, 0, true},
      {"push down into block-pass", Move::Down, 100, 100, {{100, 132, Pushable}, {100, 164, BlockPass}}, 100, 101,
       4, 100, 133, true},
      {"push down into exit", Move::Down, 100, 100, {{100, 132, Pushable}, {100, 164, BlockPass | Exit}}, 100,
       100, 0, 100, 132, true},
  };
  for (const MoveCase& c : cases) run(c);
}

// Left takes x from 100 to 99 and right brings it back to 100, so the final anim of 2 shows that
// right acted last.
TEST(ControlStep, HeldKeysAllActInOrder) {
  SpriteWorld s;
  int p = s.addActor(Player, 100, 100);
  s.hold(keyLeft);
  s.hold(keyRight);
  controlStep(s.w, p);
  EXPECT_EQ(s.actor(p).x, 100);
  EXPECT_EQ(s.actor(p).anim, 2);
  // Standing still shows idle; a step that is not taken does not set anim.
  s.w.keys.fill(0);
  // Up is refused here for want of a ladder, so anim must read 0, neither the 2 left from the
  // earlier step nor the 3 of a climb.
  s.hold(keyUp);
  controlStep(s.w, p);
  EXPECT_EQ(s.actor(p).anim, 0);
}

TEST(ControlStep, FallingPlayerIgnoresKeysAndTwoPlayersMoveTogether) {
  SpriteWorld s;
  int a = s.addActor(Player, 100, 100);
  int b = s.addActor(Player, 300, 100);
  // It covers columns 268 to 299, so the second player is stopped by an obstacle and the first by
  // its falling flag alone.
  s.addBlock(268, 100, 0);  // right beside the second player only
  s.hold(keyLeft);
  s.actor(a).falling = 1;
  EXPECT_FALSE(controlStep(s.w, a));
  EXPECT_FALSE(controlStep(s.w, b));
  EXPECT_EQ(s.actor(a).x, 100);
  EXPECT_EQ(s.actor(b).x, 300);
  // The key is still held, so clearing the flag is all it takes for the first player to walk.
  s.actor(a).falling = 0;
  controlStep(s.w, a);
  controlStep(s.w, b);
  EXPECT_EQ(s.actor(a).x, 99);
  EXPECT_EQ(s.actor(b).x, 300);
}

}  // namespace
}  // namespace zandrix::testing
