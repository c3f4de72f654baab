/*
 * Checks the timing and scan rules of gridStep: which ticks run a step, which steps are full, how
 * the toggle changes, and what ends a step early. Some tests call gridStep tick by tick and let
 * the divider and phase run by themselves; others force one step through the fixture's helpers.
 * Many expectations rest on the scan order, from the bottom row up and from left to right within a
 * row, because it decides which cells had their turn before a step ended.
 */
#include <chrono>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "tests/grid/grid_fixture.h"

namespace zandrix::gridtest {
namespace {

using GridStep = GridWorldTest;

TEST_F(GridStep, RunsOnEverySixthTickAndEveryThirdStepIsFull) {
  std::vector<int> steps;
  std::vector<int> fullSteps;
  for (int tick = 1; tick <= 54; ++tick) {
    // The divider is read before the call because a step reloads it. A step runs at zero and
    // leaves 5, and the next five calls count that down, so steps fall on ticks 1, 7, 13 and so
    // on.
    const int dividerBefore = world.gridDivider;
    gridStep(world);
    if (dividerBefore == 0) {
      EXPECT_EQ(world.gridDivider, 5);
      steps.push_back(tick);
      // The phase goes back to zero at the end of a full step; the steps at ticks 1 and 7 leave it
      // at 1 and 2.
      if (world.gridPhase == 0) fullSteps.push_back(tick);
    }
  }
  EXPECT_EQ(steps, (std::vector<int>{1, 7, 13, 19, 25, 31, 37, 43, 49}));
  EXPECT_EQ(fullSteps, (std::vector<int>{13, 31, 49}));
}

TEST_F(GridStep, ToggleParityCountsTheCellsThatDoNotInvert) {
  struct Case {
    const char* name;
    std::vector<Placement> tiles;
    bool parityChanges;
  };
  // An empty board gives 24 * 60 = 1440 inversions, which cancel out. One player leaves 1439, so
  // the toggle ends flipped; a player and a StarEnemy leave 1438, which is even again.
  const std::vector<Case> cases = {
      {"all empty", {}, false},
      {"one player", {{5, 5, PlayerTile}}, true},
      {"a StarEnemy on the border", {{0, 7, StarEnemy}}, true},
      {"player and StarEnemy", {{5, 5, PlayerTile}, {0, 7, StarEnemy}}, false},
      {"two players: the second neither acts nor inverts", {{5, 5, PlayerTile}, {9, 9, PlayerTile}},
       false},
      {"walls and soil invert like empty cells", {{5, 5, Wall}, {6, 6, Soil}}, false},
  };
  for (const Case& c : cases) {
    for (uint8_t start : {0, 1}) {
      world.board.fill(Empty);
      for (const Placement& p : c.tiles) world.cell(p.row, p.column) = p.tile;
      world.gridToggle = start;
      fullStep();
      EXPECT_EQ(world.gridToggle, c.parityChanges ? start ^ 1 : start) << c.name;
    }
  }
}

TEST_F(GridStep, OnlyAFullStepInvertsTheToggle) {
  world.gridToggle = 1;
  // With one player on the board a full step would flip the toggle, so a value still at 1 tells
  // the two kinds of step apart.
  place({{5, 5, PlayerTile}});
  partialStep();
  EXPECT_EQ(world.gridToggle, 1);
  EXPECT_EQ(world.gridPhase, 1);
}

TEST_F(GridStep, EditorOnOrPlayerDeadChangesNothing) {
  for (int variant = 0; variant < 2; ++variant) {
    World& w = world;
    w.board.fill(Empty);
    w.cell(10, 10) = Ball;
    w.cell(20, 20) = StarEnemy;
    w.cell(15, 15) = PlayerTile;
    w.keys[keyLeft] = 1;
    // Divider 0 and phase 2 would make the next call a full step, so a falling ball, a walking
    // player or a drawn random number would show up in the checks below.
    w.gridDivider = 0;
    w.gridPhase = 2;
    w.gridToggle = 1;
    w.rng.seed(77);
    // Tile 0 already counts as the editor being on. Variant 1 turns it off with -1, so the dead
    // player alone holds the world still.
    w.editorTile = variant == 0 ? 0 : -1;
    w.playerDead = variant == 1 ? 1 : 0;
    const GridLevel before = w.board;
    for (int tick = 0; tick < 40; ++tick) gridStep(w);
    EXPECT_EQ(w.board, before);
    EXPECT_EQ(w.gridDivider, 0);
    EXPECT_EQ(w.gridPhase, 2);
    EXPECT_EQ(w.gridToggle, 1);
    EXPECT_EQ(w.rng.state, 77u);
  }
  // The player is still dead from variant 1, so a divider above zero must not count down either.
  world.gridDivider = 3;
  gridStep(world);
  EXPECT_EQ(world.gridDivider, 3);
}

TEST_F(GridStep, OnlyThePlayerMetFirstActs) {
  struct Case {
    Placement first;
    Placement second;
    int key;
    Placement firstAfter;
  };
  const Case cases[] = {
      // The lower row is scanned first; a player moving up is met again but does not act.
      {{10, 5, PlayerTile}, {5, 5, PlayerTile}, keyUp, {9, 5, PlayerTile}},
      // Within a row the leftmost is met first.
      {{5, 5, PlayerTile}, {5, 8, PlayerTile}, keyLeft, {5, 4, PlayerTile}},
  };
  for (const Case& c : cases) {
    world.board.fill(Empty);
    world.clearKeys();
    place({c.first, c.second});
    world.keys[static_cast<size_t>(c.key)] = 1;
    partialStep();
    expectTiles({c.firstAfter, c.second, {c.first.row, c.first.column, Empty}});
    EXPECT_EQ(world.playerActed, 1);
  }
}

// The sprite world's monster and patron switches have no say on the board:
// the same board and seed step to the same result with them on or off.
TEST_F(GridStep, SpriteOnlySwitchesChangeNothing) {
  GridLevel results[2];
  for (int on = 0; on < 2; ++on) {
    world.board.fill(Empty);
    world.cellMarks.fill(0);
    world.board[GravityOffset] = 1;
    place({{20, 10, PlayerTile}, {15, 10, Ball}, {16, 11, Wall}, {10, 20, StarEnemy},
           {12, 30, OrbEnemy}, {8, 40, DropCharge}, {14, 40, Wall}, {5, 5, Infotron},
           {18, 25, Blast}, {18, 27, Smoke}});
    world.rng.seed(99);
    world.gridToggle = 0;
    world.gridPhase = 0;
    world.gridDivider = 0;
    world.cheats.monstersNoGravity = world.cheats.monstersNoDead = on;
    world.cheats.monstersNoClip = world.cheats.noLimitPatrons = on;
    world.keys[keyRight] = 1;
    for (int tick = 0; tick < 200; ++tick) gridStep(world);
    results[on] = world.board;
  }
  EXPECT_EQ(results[0], results[1]);
  // Two boards could also match because nothing ran, so the player must have left its cell, index
  // 20 * 60 + 10 = 1210.
  EXPECT_NE(results[0][static_cast<size_t>(20 * GridColumns + 10)], PlayerTile);
}

TEST_F(GridStep, CopiesTheNeededCountAtTheEnd) {
  needed() = 7;
  partialStep();
  EXPECT_EQ(world.infotrons, 7);
}

TEST_F(GridStep, DeathEndsTheStepAtOnce) {
  world.now = 4242;
  // The enemy's row comes first in the scan, so it kills the player above it.
  place({{10, 10, StarEnemy}, {9, 10, PlayerTile}, {5, 5, Ball}});
  world.keys[keyRight] = 1;
  // 99 differs from the needed 3, so it shows whether the copy at the end of the step was reached.
  world.infotrons = 99;
  needed() = 3;
  const RulesReport report = fullStep();
  EXPECT_TRUE(report.playerDied);
  EXPECT_FALSE(report.levelPassed);
  EXPECT_EQ(world.playerDead, 1);
  EXPECT_EQ(world.deathTime, 4242u);
  EXPECT_EQ(world.keys[keyRight], 0);
  // Later cells are not visited, the shown count and the phase stay.
  expectTiles({{5, 5, Ball}, {6, 5, Empty}, {9, 10, PlayerTile}});
  EXPECT_EQ(world.infotrons, 99);
  EXPECT_EQ(world.gridPhase, 3);

  // After a restart the next step is full again and resets the phase.
  world.playerDead = 0;
  world.cell(9, 10) = Empty;
  // The phase is still 3 from the step that was cut short, and that value leads to a full step
  // too.
  world.gridDivider = 0;
  gridStep(world);
  EXPECT_EQ(world.gridPhase, 0);
  expectTiles({{6, 5, Ball}});
  EXPECT_EQ(world.infotrons, 3);
}

// A passed grid level draws the menu but, unlike a sprite level, writes no
// save slot: the working folder stays empty.
TEST_F(GridStep, PassingTheLevelEndsTheStepAndKeepsTheCheats) {
  namespace fs = std::filesystem;
  const fs::path previous = fs::current_path();
  const fs::path folder =
      fs::temp_directory_path() /
      ("zandrix-grid-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
  fs::create_directories(folder / "levels");
  // Anything written by a relative path now lands in the temporary folder, where the checks can
  // find it.
  fs::current_path(folder);
  // Row 5 comes after row 10 in the scan, so a ball still at (5, 5) shows that the step ended at
  // the door.
  place({{10, 10, PlayerTile}, {10, 11, ExitDoor}, {5, 5, Ball}});
  world.keys[keyRight] = 1;
  world.cheats.playerNoDead = 1;
  needed() = 0;
  const RulesReport report = fullStep();
  // The old folder is restored before remove_all, so the process does not stand in the folder
  // being deleted.
  fs::current_path(previous);
  EXPECT_TRUE(fs::is_empty(folder / "levels"));
  // The one entry is the levels folder itself.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
  fs::remove_all(folder);
  EXPECT_TRUE(report.levelPassed);
  EXPECT_FALSE(report.playerDied);
  EXPECT_EQ(world.levelPassed, 1);
  EXPECT_EQ(world.paused, 1);
  EXPECT_EQ(world.menuShown, 1);
  EXPECT_EQ(world.keys[keyRight], 0);
  EXPECT_EQ(world.cheats.playerNoDead, 1);
  EXPECT_EQ(world.playerDead, 0);
  expectTiles({{5, 5, Ball}, {10, 10, PlayerTile}, {10, 11, ExitDoor}});
  EXPECT_EQ(world.gridPhase, 3);
}

}  // namespace
}  // namespace zandrix::gridtest
