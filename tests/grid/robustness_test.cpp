// Random boards of every code, stepped many times: built with the sanitizers
// this catches any read or write off the board.
#include <random>

#include "tests/grid/grid_fixture.h"

namespace zandrix::gridtest {
namespace {

using Robustness = GridWorldTest;

// The generator starts from a fixed number, so a failing board comes back on the next run with the
// same standard library.
TEST_F(Robustness, RandomBoardsOfEveryCodeStayOnTheBoard) {
  std::mt19937 random(20261222);
  std::uniform_int_distribution<int> anyByte(0, 255);
  // Yields 0 to 3: "== 0" holds one time in four, "!= 0" three times in four, and gridBombs takes
  // the raw value.
  std::uniform_int_distribution<int> coin(0, 3);
  // The range starts below zero, so bomb and hit positions can lie off the board before the first
  // step.
  std::uniform_int_distribution<int> bombCell(-3, 80);
  for (int board = 0; board < 150; ++board) {
    for (uint8_t& cell : world.board) cell = static_cast<uint8_t>(anyByte(random));
    for (uint8_t& mark : world.cellMarks) mark = static_cast<uint8_t>(coin(random) == 0);
    world.rng.seed(static_cast<uint32_t>(board));
    world.cheats.staticNoGravity = coin(random) == 0;
    world.cheats.playerNoGravity = coin(random) == 0;
    world.cheats.playerNoDead = coin(random) != 0;
    world.cheats.playerNoClip = coin(random) == 0;
    world.cheats.noLimitBomb = coin(random) == 0;
    world.bombColumn = bombCell(random);
    world.bombRow = bombCell(random);
    world.hitColumn = bombCell(random);
    world.hitRow = bombCell(random);
    world.gridBombs = coin(random);
    for (int step = 0; step < 60; ++step) {
      for (int key : {keyLeft, keyRight, keyUp, keyDown, keySpace}) {
        world.keys[static_cast<size_t>(key)] = coin(random) == 0;
      }
      // Flags left by the previous step are cleared, otherwise a dead, paused or finished game
      // would carry over into the steps after it.
      world.playerDead = 0;
      world.paused = world.menuShown = world.levelPassed = 0;
      world.gridDivider = 0;
      gridStep(world);
      ASSERT_LE(world.gridToggle, 1);
      // A step that kills the player or passes the level is exempt from the phase bound; the
      // toggle and bomb bounds hold for it too.
      const bool endedEarly = world.playerDead || world.levelPassed;
      if (!endedEarly) {
        ASSERT_LE(world.gridPhase, 2);
      }
      ASSERT_GE(world.gridBombs, 0);
    }
    for (int click = 0; click < 20; ++click) {
      world.editorTile = anyByte(random) % 26;
      // The arguments reach 255 * 3 = 765 and 255 * 2 = 510, beyond 643 and 504, the last point a
      // script can click.
      editorClick(world, static_cast<uint32_t>(anyByte(random) * 3),
                  static_cast<uint32_t>(anyByte(random) * 2));
    }
    // Put back so that the next board is not stepped with the last click's tile still chosen.
    world.editorTile = -1;
  }
}

// Every rule called directly at every cell of a board of random codes.
TEST_F(Robustness, EveryRuleAtEveryCellStaysOnTheBoard) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> anyByte(0, 255);
  world.cheats.playerNoDead = 1;
  for (int round = 0; round < 4; ++round) {
    for (uint8_t& cell : world.board) cell = static_cast<uint8_t>(anyByte(random));
    // Keys are not released between rounds, so round 3 runs with four of them down.
    world.keys[static_cast<size_t>(round)] = 1;
    world.gridToggle = static_cast<uint8_t>(round & 1);
    for (int r = 0; r < GridRows; ++r) {
      for (int c = 0; c < GridColumns; ++c) {
        // Shared by playerTurn and enemyRule: for c = 5 it starts at 6 and may end no higher than
        // 8.
        int next = c + 1;
        ballRule(world, r, c);
        infotronRule(world, r, c);
        dropChargeRule(world, r, c);
        playerTurn(world, r, c, next);
        enemyRule(world, r, c, next);
        blastRule(world, r, c);
        infotronBlastRule(world, r, c);
        smokeRule(world, r, c);
        world.paused = world.menuShown = world.levelPassed = 0;
        EXPECT_LE(next, c + 3);
      }
    }
  }
}

}  // namespace
}  // namespace zandrix::gridtest
