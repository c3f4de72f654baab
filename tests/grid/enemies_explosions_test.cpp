/*
 * Checks how enemies move and kill, and how explosions change the block of nine cells around them.
 * Some tests call one rule on one cell, which isolates it; others run partialStep or fullStep,
 * where the order of the scan decides the outcome. Everything acts on the fixture's world: board,
 * random state, toggle, keys, cheats, death flag and events. Rules report through StepEnd whether
 * the player died. Loops reset the state they use by hand, because it carries over from case to
 * case.
 */
#include <string>
#include <vector>

#include "tests/grid/grid_fixture.h"

namespace zandrix::gridtest {
namespace {

using Enemies = GridWorldTest;
using Explosions = GridWorldTest;

// Direction k is 0 up, 1 right, 2 down, 3 left. The order must match what enemyRule makes of a
// draw, since tests use the same k for seedDrawing and for the expected cell.
constexpr int RowStep[4] = {-1, 0, 1, 0};
constexpr int ColumnStep[4] = {0, 1, 0, -1};

TEST_F(Enemies, MovesOnlyInTheDrawnDirection) {
  for (uint8_t enemy : {StarEnemy, OrbEnemy}) {
    for (int k = 0; k < 4; ++k) {
      for (bool blocked : {false, true}) {
        world.board.fill(Empty);
        world.rng.seed(seedDrawing(k));
        place({{10, 10, enemy}});
        // Blocking the drawn direction keeps the enemy put, though every other way is free.
        if (blocked) world.cell(10 + RowStep[k], 10 + ColumnStep[k]) = Wall;
        // The column the scan visits next, normally one to the right. After a move to the right
        // the rule raises it to 13: column 11 now holds the enemy, and column 12 is passed over
        // too.
        int nextColumn = 11;
        EXPECT_EQ(enemyRule(world, 10, 10, nextColumn), StepEnd::Continue);
        const std::string name = "enemy " + std::to_string(enemy) + " k " + std::to_string(k);
        if (blocked) {
          EXPECT_EQ(world.cell(10, 10), enemy) << name;
          EXPECT_EQ(world.cell(10 + RowStep[k], 10 + ColumnStep[k]), Wall) << name;
          EXPECT_EQ(nextColumn, 11) << name;
        } else {
          EXPECT_EQ(world.cell(10, 10), Empty) << name;
          EXPECT_EQ(world.cell(10 + RowStep[k], 10 + ColumnStep[k]), enemy) << name;
          EXPECT_EQ(nextColumn, k == 1 ? 13 : 11) << name;
        }
      }
    }
  }
}

// An enemy in the outermost rows or columns neither moves nor kills, even with players all around
// it.
TEST_F(Enemies, BorderEnemiesNeverActNorDraw) {
  const Placement borders[] = {{0, 10, StarEnemy}, {23, 10, StarEnemy}, {10, 0, OrbEnemy},
                               {10, 59, StarEnemy}, {0, 0, StarEnemy}, {23, 59, OrbEnemy}};
  for (const Placement& enemy : borders) {
    world.board.fill(Empty);
    world.rng.seed(5);
    place({enemy});
    // A player on every neighbouring cell that lies on the board.
    for (int k = 0; k < 4; ++k) {
      const int r = enemy.row + RowStep[k];
      const int c = enemy.column + ColumnStep[k];
      if (r >= 0 && r < GridRows && c >= 0 && c < GridColumns) world.cell(r, c) = PlayerTile;
    }
    const GridLevel before = world.board;
    int nextColumn = enemy.column + 1;
    EXPECT_EQ(enemyRule(world, enemy.row, enemy.column, nextColumn), StepEnd::Continue);
    EXPECT_EQ(world.board, before);
    // The state still equals the seed, so no number was drawn. A needless draw would shift every
    // later random choice.
    EXPECT_EQ(world.rng.state, 5u);
    EXPECT_EQ(world.playerDead, 0);
  }
}

TEST_F(Enemies, KillANeighbouringPlayerUnlessPlayerNoDead) {
  for (int k = 0; k < 4; ++k) {
    world.board.fill(Empty);
    world.playerDead = 0;
    // A held key shows that death clears the keys.
    world.keys[keyUp] = 1;
    // The time differs for each k, so a deathTime left over from the round before cannot pass.
    world.now = 5000 + static_cast<uint32_t>(k);
    place({{10, 10, StarEnemy}, {10 + RowStep[k], 10 + ColumnStep[k], PlayerTile}});
    int nextColumn = 11;
    // No seed is chosen in this loop: the kill must not depend on the direction drawn.
    EXPECT_EQ(enemyRule(world, 10, 10, nextColumn), StepEnd::PlayerDied) << k;
    EXPECT_EQ(world.playerDead, 1);
    EXPECT_EQ(world.deathTime, 5000u + static_cast<uint32_t>(k));
    EXPECT_EQ(world.keys[keyUp], 0);
  }
  world.board.fill(Empty);
  world.playerDead = 0;
  world.cheats.playerNoDead = 1;
  // With the cheat on, the enemy carries on as if the player were an obstacle. The draw sends it
  // left, away from the player on its right.
  world.rng.seed(seedDrawing(3));
  place({{10, 10, OrbEnemy}, {10, 11, PlayerTile}});
  int nextColumn = 11;
  EXPECT_EQ(enemyRule(world, 10, 10, nextColumn), StepEnd::Continue);
  EXPECT_EQ(world.playerDead, 0);
  expectTiles({{10, 9, OrbEnemy}, {10, 11, PlayerTile}});
}

// A StarEnemy that moves right skips the cell it entered and the next one: a
// second StarEnemy there has no turn, so only one number is drawn.
TEST_F(Enemies, MovingRightSkipsTwoCellsOfTheScan) {
  const uint32_t seed = seedDrawing(1);
  world.rng.seed(seed);
  place({{10, 10, StarEnemy}, {10, 12, StarEnemy}});
  partialStep();
  expectTiles({{10, 10, Empty}, {10, 11, StarEnemy}, {10, 12, StarEnemy}});
  // The probe makes exactly one draw from the same seed; equal states mean that the scan drew once
  // as well.
  Random probe;
  probe.seed(seed);
  probe.draw();
  EXPECT_EQ(world.rng.state, probe.state);
}

TEST_F(Enemies, APlayerEscapesOnlyWhenItsTurnComesFirst) {
  struct Case {
    const char* name;
    Placement player;
    bool dies;
  };
  // The scan runs from the bottom row up and from left to right within a row. A player below or to
  // the left therefore has its turn before the enemy and gets away; one above or to the right is
  // still there when the enemy acts.
  const Case cases[] = {
      {"below: moves first", {11, 10, PlayerTile}, false},
      {"left in the same row: moves first", {10, 9, PlayerTile}, false},
      {"right in the same row: enemy first", {10, 11, PlayerTile}, true},
      {"above: enemy first", {9, 10, PlayerTile}, true},
  };
  for (const Case& c : cases) {
    world.board.fill(Empty);
    world.clearKeys();
    world.playerDead = 0;
    // The draw is down, so an enemy that finds no player moves to row 11, which the scan has
    // passed, and gets no second turn.
    world.rng.seed(seedDrawing(2));
    place({{10, 10, StarEnemy}, c.player});
    // Walking away from the enemy, along the row or the column.
    world.keys[c.player.row == 10 ? (c.player.column < 10 ? keyLeft : keyRight)
                                  : (c.player.row < 10 ? keyUp : keyDown)] = 1;
    partialStep();
    EXPECT_EQ(world.playerDead, c.dies ? 1 : 0) << c.name;
  }
}

// What a cell of the block turns into. Walls of the border and solid kinds stay, an orb enemy and
// a drop charge become explosions that go off later, and the rest turns to smoke, empty cells
// included.
uint8_t expectedBlastResult(int code) {
  if (code == BorderWall || (code >= SolidWall && code <= SolidWallLast)) return uint8_t(code);
  if (code == OrbEnemy) return InfotronBlast;
  if (code == DropCharge) return Blast;
  return Smoke;
}

// Differs from the plain blast in the last case alone: the remaining cells become infotrons
// instead of smoke.
uint8_t expectedInfotronBlastResult(int code) {
  if (code == BorderWall || (code >= SolidWall && code <= SolidWallLast)) return uint8_t(code);
  if (code == OrbEnemy) return InfotronBlast;
  if (code == DropCharge) return Blast;
  return Infotron;
}

// Every code but the player and the exit (tested below) in every cell of the
// block, the centre included.
TEST_F(Explosions, EveryCodeGetsItsResultInBothExplosions) {
  // Kind 0 is the plain blast and kind 1 the infotron blast, here and in the tests below.
  for (int kind = 0; kind < 2; ++kind) {
    // The counter is an int because a uint8_t could not pass 255 and the loop would not end.
    for (int code = 0; code <= 255; ++code) {
      if (code == PlayerTile || code == ExitDoor) continue;
      world.board.fill(Empty);
      // A block full of infotrons destroys nine, more than the five needed, so the plain blast
      // must stop the count at 0. The infotron blast turns infotrons into infotrons and leaves 5.
      needed() = 5;
      for (int r = 9; r <= 11; ++r) {
        for (int c = 9; c <= 11; ++c) world.cell(r, c) = uint8_t(code);
      }
      const StepEnd end = kind == 0 ? blastRule(world, 10, 10) : infotronBlastRule(world, 10, 10);
      EXPECT_EQ(end, StepEnd::Continue);
      const uint8_t expected = kind == 0 ? expectedBlastResult(code) : expectedInfotronBlastResult(code);
      for (int r = 9; r <= 11; ++r) {
        for (int c = 9; c <= 11; ++c) {
          EXPECT_EQ(int(world.cell(r, c)), int(expected))
              << (kind == 0 ? "blast" : "infotron blast") << " on code " << code;
        }
      }
      // Destroyed infotrons count as collected; made ones do not raise the count.
      EXPECT_EQ(needed(), kind == 0 && code == Infotron ? 0 : 5) << code;
      // Two cells away from the centre: just outside the block, so still empty.
      EXPECT_EQ(world.cell(8, 10), Empty);
      EXPECT_EQ(world.cell(10, 12), Empty);
    }
  }
}

TEST_F(Explosions, DestroyedInfotronsCountDownWithoutGoingBelowZero) {
  place({{10, 9, Infotron}});
  needed() = 5;
  blastRule(world, 10, 10);
  EXPECT_EQ(needed(), 4);
  expectTiles({{10, 9, Smoke}});

  place({{10, 9, Infotron}, {10, 11, Infotron}});
  // Two are destroyed with one needed. The count is a byte, so a second subtraction would wrap to
  // 255.
  needed() = 1;
  blastRule(world, 10, 10);
  EXPECT_EQ(needed(), 0);
  expectTiles({{10, 9, Smoke}, {10, 11, Smoke}});
}

TEST_F(Explosions, RowZeroAndColumnZeroAreNeverTouched) {
  struct Case {
    int row;
    int column;
    std::vector<Placement> touched;
    std::vector<Placement> untouched;
  };
  // The block is clipped differently on opposite sides. Row 23 and column 59 change like other
  // cells, while row 0 and column 0 are left alone even when the blast is centred there: at (0, 0)
  // only (1, 1) becomes smoke.
  const Case cases[] = {
      {5, 1, {{4, 1, Smoke}, {6, 2, Smoke}, {5, 1, Smoke}}, {{4, 0, Soil}, {5, 0, Soil}, {6, 0, Soil}}},
      {1, 5, {{1, 4, Smoke}, {2, 6, Smoke}}, {{0, 4, Soil}, {0, 5, Soil}, {0, 6, Soil}}},
      {23, 5, {{22, 4, Smoke}, {23, 6, Smoke}, {23, 5, Smoke}}, {{21, 5, Soil}}},
      {5, 59, {{4, 58, Smoke}, {6, 59, Smoke}}, {{5, 57, Soil}}},
      {0, 0, {{1, 1, Smoke}}, {{0, 0, Soil}, {0, 1, Soil}, {1, 0, Soil}}},
      {23, 59, {{22, 58, Smoke}, {23, 59, Smoke}}, {{21, 59, Soil}}},
  };
  for (const Case& c : cases) {
    world.board.fill(Soil);
    EXPECT_EQ(blastRule(world, c.row, c.column), StepEnd::Continue);
    expectTiles({});
    for (const Placement& p : c.touched) {
      EXPECT_EQ(world.cell(p.row, p.column), p.tile) << c.row << "," << c.column;
    }
    for (const Placement& p : c.untouched) {
      EXPECT_EQ(world.cell(p.row, p.column), p.tile) << c.row << "," << c.column;
    }
  }
}

TEST_F(Explosions, AnExitSurvivesUnlessAnotherLiesInAnotherRowAndColumn) {
  struct Case {
    const char* name;
    std::vector<Placement> otherExits;
    bool destroyed;
  };
  // The exit in the block is at (10, 11). Another exit counts only if both its row and its column
  // differ, so (10, 40) and (20, 11) do not help, while (0, 0) and (23, 59) do. Those two lie on
  // either side of the block, so the search has to cover the whole board.
  const Case cases[] = {
      {"only exit", {}, false},
      {"second exit in the same row", {{10, 40, ExitDoor}}, false},
      {"second exit in the same column", {{20, 11, ExitDoor}}, false},
      {"second exit elsewhere", {{0, 0, ExitDoor}}, true},
      {"second exit after the block", {{23, 59, ExitDoor}}, true},
  };
  for (int kind = 0; kind < 2; ++kind) {
    for (const Case& c : cases) {
      world.board.fill(Empty);
      place({{10, 11, ExitDoor}});
      for (const Placement& p : c.otherExits) world.cell(p.row, p.column) = p.tile;
      if (kind == 0) {
        blastRule(world, 10, 10);
      } else {
        infotronBlastRule(world, 10, 10);
      }
      const uint8_t destroyed = kind == 0 ? Smoke : Infotron;
      EXPECT_EQ(world.cell(10, 11), c.destroyed ? destroyed : uint8_t(ExitDoor)) << c.name;
      for (const Placement& p : c.otherExits) EXPECT_EQ(world.cell(p.row, p.column), ExitDoor);
    }
  }
}

// Cells are changed column by column from the left, each column from the top:
// a player at the top of the middle column stops the blast there.
TEST_F(Explosions, APlayerInTheBlockDiesAndTheRestStaysUnchanged) {
  for (int kind = 0; kind < 2; ++kind) {
    world.board.fill(Soil);
    world.playerDead = 0;
    world.cheats.playerNoDead = 0;
    world.cell(9, 10) = PlayerTile;
    const StepEnd end = kind == 0 ? blastRule(world, 10, 10) : infotronBlastRule(world, 10, 10);
    EXPECT_EQ(end, StepEnd::PlayerDied);
    EXPECT_EQ(world.playerDead, 1);
    const uint8_t debris = kind == 0 ? Smoke : Infotron;
    expectTiles({{9, 9, debris}, {10, 9, debris}, {11, 9, debris}, {9, 10, PlayerTile},
                 {10, 10, Soil}, {11, 10, Soil}, {9, 11, Soil}, {10, 11, Soil}, {11, 11, Soil}});

    world.board.fill(Soil);
    world.playerDead = 0;
    // With the cheat on, the player's cell is kept and the blast goes on past it to the last cell,
    // (11, 11).
    world.cheats.playerNoDead = 1;
    world.cell(9, 10) = PlayerTile;
    EXPECT_EQ(kind == 0 ? blastRule(world, 10, 10) : infotronBlastRule(world, 10, 10),
              StepEnd::Continue);
    EXPECT_EQ(world.playerDead, 0);
    expectTiles({{9, 10, PlayerTile}, {10, 10, debris}, {11, 11, debris}});
  }
}

TEST_F(Explosions, SmokeClearsWithTheToggleAtOne) {
  place({{5, 5, Smoke}});
  // Calling the rule directly means that it reads exactly the toggle set here, without the
  // inversions of a scan.
  world.gridToggle = 0;
  smokeRule(world, 5, 5);
  expectTiles({{5, 5, Smoke}});
  world.gridToggle = 1;
  smokeRule(world, 5, 5);
  expectTiles({{5, 5, Empty}});
}

// On a board without players and enemies every cell sees the same toggle in
// each full step: a Blast at (10, 10) sees the start value inverted 791 times.
TEST_F(Explosions, BlastTilesGoOffWhenTheirCellSeesTheToggleAtZero) {
  for (uint8_t start : {0, 1}) {
    for (uint8_t tile : {Blast, InfotronBlast}) {
      world.board.fill(Empty);
      // The wall is the witness: it changes only if the blast really goes off.
      place({{10, 10, tile}, {9, 10, Wall}});
      world.gridToggle = start;
      fullStep();
      // The scan passes 13 rows of 60 cells and then 11 cells of row 10, which makes 791
      // inversions. That is odd, so a start of 1 is seen as 0. The cell above comes 60 cells later
      // and sees 0 too, so fresh smoke there is not cleared in the same step.
      const bool goesOff = start == 1;
      const uint8_t centre = tile == Blast ? Smoke : Infotron;
      EXPECT_EQ(world.cell(10, 10), goesOff ? centre : tile) << int(start) << " " << int(tile);
      EXPECT_EQ(world.cell(9, 10), goesOff ? centre : uint8_t(Wall)) << int(start) << " " << int(tile);
    }
  }
}

TEST_F(Explosions, AnOrbEnemyBlownUpFillsItsBlockWithInfotrons) {
  world.board.fill(Empty);
  place({{10, 11, OrbEnemy}, {9, 12, BorderWall}, {11, 12, SolidWall}});
  blastRule(world, 10, 10);
  expectTiles({{10, 11, InfotronBlast}});
  // The second block is centred one column further right, on columns 10 to 12. It overwrites the
  // smoke of the first blast in column 10, while both walls stay.
  infotronBlastRule(world, 10, 11);
  expectTiles({{9, 10, Infotron}, {10, 10, Infotron}, {10, 11, Infotron}, {10, 12, Infotron},
               {9, 12, BorderWall}, {11, 12, SolidWall}});
}

// The blast notes itself at its centre and each enemy it catches, column by
// column from the left.
TEST_F(Explosions, NoteThemselvesAndTheEnemiesCaught) {
  // The star enemy is placed before the orb enemy but reported after it, because column 9 is
  // handled before column 11. The comparison is exact, so extra events fail as well.
  place({{10, 10, Blast}, {11, 11, StarEnemy}, {9, 9, OrbEnemy}});
  blastRule(world, 10, 10);
  EXPECT_EQ(world.events, (std::vector<Event>{{EventKind::Explosion, 10, 10},
                                              {EventKind::EnemyDestroyed, 9, 9},
                                              {EventKind::EnemyDestroyed, 11, 11}}));
}

}  // namespace
}  // namespace zandrix::gridtest
