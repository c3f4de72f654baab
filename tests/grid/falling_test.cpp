/*
 * Checks how balls, infotrons and drop charges fall, roll, hit the player and set off explosions.
 * Rules are called directly where one cell's decision is tested, and through fullStep where the
 * scan from the bottom row up shapes the result. Besides the board, the outcome depends on the hit
 * mark, the arming marks in cellMarks, the toggle and the staticNoGravity cheat. These live
 * outside the board, so filling it does not reset them.
 */
#include <string>
#include <vector>

#include "tests/grid/grid_fixture.h"

namespace zandrix::gridtest {
namespace {

using Falling = GridWorldTest;

// Codes an object rests on even with both sides free. A wall is not among them: objects roll off
// it.
bool isSupport(int code) {
  return code == Soil || code == PlayerTile || code == BorderWall || code == DropCharge ||
         code == RemoteCharge || code == BombItem;
}

// Every code below a ball or infotron, with both sides free: it rests on the
// support codes, falls into Empty and rolls (left first) off everything else.
TEST_F(Falling, EveryCodeBelowEitherSupportsOrRollsTheObject) {
  for (uint8_t object : {Ball, Infotron}) {
    for (int code = 0; code <= 255; ++code) {
      world.board.fill(Empty);
      place({{10, 10, object}, {11, 10, static_cast<uint8_t>(code)}});
      if (object == Ball) {
        ballRule(world, 10, 10);
      } else {
        infotronRule(world, 10, 10);
      }
      // Starts from "stays put"; an empty cell below moves the expected place down, and a code
      // that gives no support moves it to the left.
      Placement expected{10, 10, object};
      if (code == Empty) expected = {11, 10, object};
      else if (!isSupport(code)) expected = {10, 9, object};
      EXPECT_EQ(world.cell(expected.row, expected.column), object)
          << "object " << int(object) << " above code " << code;
      // Holds for a player directly below too: an object already lying there does no harm. The
      // mark needs a fall that ends above the player.
      EXPECT_EQ(world.hitColumn, -1);
    }
  }
}

// One board before and after a full step. Cells missing from the expected list are not checked, so
// a case must name the ones it cares about.
struct FallCase {
  const char* name;
  uint8_t object;
  std::vector<Placement> setup;
  std::vector<Placement> expected;
  // Column and row of the player who was hit, not of the object; -1 stands for no hit.
  int hitColumn = -1;
  int hitRow = -1;
  bool staticNoGravity = false;
};

// The object starts at (10, 10) unless the setup moves it; one full step.
TEST_F(Falling, FallsRollsAndSetsOffThroughAFullStep) {
  // Direction decides how far an object gets in one step. Falling takes it to a row already
  // scanned and rolling left to a column already passed, so it stops there. Rolling right puts it
  // ahead of the scan, which meets it again: (10, 10) to (10, 11), then down to (11, 11).
  const std::vector<FallCase> cases = {
      {"falls one cell", Ball, {{10, 10, Ball}}, {{10, 10, Empty}, {11, 10, Ball}, {12, 10, Empty}}},
      {"arrives above the player: hit mark",
       Ball,
       {{10, 10, Ball}, {12, 10, PlayerTile}, {13, 10, Wall}},
       {{11, 10, Ball}, {12, 10, PlayerTile}},
       10,
       12},
      {"resting on the player does not hurt",
       Ball,
       {{11, 10, Ball}, {12, 10, PlayerTile}, {13, 10, Wall}},
       {{11, 10, Ball}, {12, 10, PlayerTile}}},
      {"ball used up on a drop charge",
       Ball,
       {{10, 10, Ball}, {12, 10, DropCharge}, {13, 10, Wall}},
       {{10, 10, Empty}, {11, 10, Empty}, {12, 10, Blast}}},
      {"ball rests on a remote charge",
       Ball,
       {{10, 10, Ball}, {12, 10, RemoteCharge}, {13, 10, Wall}},
       {{11, 10, Ball}, {12, 10, RemoteCharge}}},
      {"infotron sets off a remote charge",
       Infotron,
       {{10, 10, Infotron}, {12, 10, RemoteCharge}, {13, 10, Wall}},
       {{10, 10, Empty}, {11, 10, Empty}, {12, 10, Blast}}},
      {"infotron sets off a drop charge",
       Infotron,
       {{10, 10, Infotron}, {12, 10, DropCharge}, {13, 10, Wall}},
       {{11, 10, Empty}, {12, 10, Blast}}},
      {"rolls left first and falls only in the next full step",
       Ball,
       {{10, 10, Ball}, {11, 10, Wall}},
       {{10, 9, Ball}, {11, 9, Empty}, {10, 10, Empty}}},
      {"right roll falls in the same step",
       Ball,
       {{10, 10, Ball}, {11, 10, Wall}, {10, 9, Soil}},
       {{10, 10, Empty}, {10, 11, Empty}, {11, 11, Ball}}},
      {"left blocked below the side: rolls right",
       Infotron,
       {{10, 10, Infotron}, {11, 10, Wall}, {11, 9, Soil}},
       {{10, 10, Empty}, {11, 11, Infotron}}},
      {"both sides blocked: stays",
       Ball,
       {{10, 10, Ball}, {11, 10, Wall}, {10, 9, Soil}, {11, 11, Soil}},
       {{10, 10, Ball}, {10, 11, Empty}}},
      {"row 22 into row 23: no hit mark",
       Ball,
       {{22, 10, Ball}},
       {{22, 10, Empty}, {23, 10, Ball}}},
      {"bottom row stays", Ball, {{23, 10, Ball}}, {{23, 10, Ball}}},
      {"column 0 rolls right only",
       Ball,
       {{10, 0, Ball}, {11, 0, Wall}},
       {{10, 0, Empty}, {11, 1, Ball}}},
      {"column 59 rolls left only",
       Ball,
       {{10, 59, Ball}, {11, 59, Wall}},
       {{10, 59, Empty}, {10, 58, Ball}}},
      {"staticNoGravity holds everything",
       Ball,
       {{10, 10, Ball}, {10, 20, Infotron}, {10, 30, DropCharge}, {10, 40, Ball}, {11, 40, Wall}},
       {{10, 10, Ball}, {10, 20, Infotron}, {10, 30, DropCharge}, {10, 40, Ball}},
       -1,
       -1,
       true},
  };
  for (const FallCase& c : cases) {
    world.board.fill(Empty);
    // The mark and the cheat survive from case to case, so an earlier hit would otherwise spoil
    // later results.
    world.hitColumn = world.hitRow = -1;
    world.cheats.staticNoGravity = c.staticNoGravity ? 1 : 0;
    for (const Placement& p : c.setup) world.cell(p.row, p.column) = p.tile;
    fullStep();
    for (const Placement& p : c.expected) {
      EXPECT_EQ(int(world.cell(p.row, p.column)), int(p.tile))
          << c.name << ": cell (" << p.row << ", " << p.column << ")";
    }
    EXPECT_EQ(world.hitColumn, c.hitColumn) << c.name;
    EXPECT_EQ(world.hitRow, c.hitRow) << c.name;
  }
}

// The mark says whether the charge is armed before the call. With explodes and falls both false
// the charge must stay as it was, mark included.
struct ChargeCase {
  const char* name;
  int row;
  uint8_t below;
  uint8_t mark;
  uint8_t toggle;
  bool staticNoGravity;
  bool explodes;
  bool falls;
};

TEST_F(Falling, DropChargeFallsArmsAndExplodesWithTheToggleAtZero) {
  // A charge above an empty cell falls, whatever its mark and the toggle. On anything else it
  // explodes only when armed and with the toggle at 0. The cheat and the bottom row rule out both.
  const ChargeCase cases[] = {
      {"falls and arms the new cell", 10, Empty, 0, 0, false, false, true},
      {"armed charge falls on", 10, Empty, 1, 0, false, false, true},
      {"unarmed rests", 10, Wall, 0, 0, false, false, false},
      {"armed, toggle 0: explodes", 10, Wall, 1, 0, false, true, false},
      {"armed, toggle 1: waits", 10, Wall, 1, 1, false, false, false},
      {"bottom row never moves nor explodes", 23, Empty, 1, 0, false, false, false},
      {"staticNoGravity: no fall", 10, Empty, 0, 0, true, false, false},
      {"staticNoGravity: armed does not explode", 10, Wall, 1, 0, true, false, false},
  };
  for (const ChargeCase& c : cases) {
    world.board.fill(Empty);
    world.cellMarks.fill(0);
    world.cheats.staticNoGravity = c.staticNoGravity;
    world.gridToggle = c.toggle;
    world.cell(c.row, 10) = DropCharge;
    // Row 23 is the last one and has no cell below to fill.
    if (c.row < 23) world.cell(c.row + 1, 10) = c.below;
    // Marks are stored flat, row by row: row 10, column 10 is 610, and the cell below it is 60
    // further, at 670.
    world.cellMarks[static_cast<size_t>(c.row * 60 + 10)] = c.mark;
    EXPECT_EQ(dropChargeRule(world, c.row, 10), StepEnd::Continue) << c.name;
    const size_t here = static_cast<size_t>(c.row * 60 + 10);
    if (c.falls) {
      EXPECT_EQ(world.cell(c.row, 10), Empty) << c.name;
      EXPECT_EQ(world.cell(c.row + 1, 10), DropCharge) << c.name;
      EXPECT_EQ(world.cellMarks[here], 0) << c.name;
      // The mark moves with the charge. Left behind, it would arm the next charge to enter the old
      // cell.
      EXPECT_EQ(world.cellMarks[here + 60], 1) << c.name;
    } else if (c.explodes) {
      // The centre becomes a new blast, not smoke, because a drop charge caught in the block, even
      // the one that explodes, turns into one.
      EXPECT_EQ(world.cell(c.row, 10), Blast) << c.name;
      EXPECT_EQ(world.cell(c.row + 1, 10), Smoke) << c.name;
      EXPECT_EQ(world.cell(c.row - 1, 9), Smoke) << c.name;
      EXPECT_EQ(world.cellMarks[here], 0) << c.name;
    } else {
      EXPECT_EQ(world.cell(c.row, 10), DropCharge) << c.name;
      EXPECT_EQ(world.cellMarks[here], c.mark) << c.name;
      if (c.row < 23) {
        EXPECT_EQ(world.cell(c.row + 1, 10), c.below) << c.name;
      }
    }
  }
}

// On an otherwise empty board a full step inverts an even number of times,
// so every cell sees the same toggle from one full step to the next.
TEST_F(Falling, ChargeKnockedOffALedgeExplodesOnceItLands) {
  place({{10, 10, DropCharge}, {12, 10, Wall}});
  // The landing cell (11, 10) is number 12 * 60 + 11 = 731 in the scan, an odd count, so a start
  // of 1 is seen there as 0. The first step still brings no explosion, as the charge lands in a
  // row already scanned.
  world.gridToggle = 1;
  fullStep();
  expectTiles({{10, 10, Empty}, {11, 10, DropCharge}});
  EXPECT_EQ(world.cellMarks[11 * 60 + 10], 1);
  fullStep();
  expectTiles({{11, 10, Blast}, {12, 10, Smoke}, {11, 9, Smoke}, {10, 10, Smoke}});
  EXPECT_EQ(world.cellMarks[11 * 60 + 10], 0);
}

TEST_F(Falling, ExplodingChargeKillsAPlayerInItsBlock) {
  place({{10, 10, DropCharge}, {11, 10, Wall}, {10, 11, PlayerTile}});
  world.cellMarks[10 * 60 + 10] = 1;
  // The player stands beside the charge, not under it, so the death comes from the explosion's
  // block, and the charge's rule hands that result back as its own.
  EXPECT_EQ(dropChargeRule(world, 10, 10), StepEnd::PlayerDied);
  EXPECT_EQ(world.playerDead, 1);
}

}  // namespace
}  // namespace zandrix::gridtest
