/*
 * Pins down what one turn of the player does to the board, the counters and the scan. Most tests
 * call playerTurn directly for a single cell and read the result from the board, the returned
 * StepEnd and nextColumn, which a turn can raise to make the scan skip cells. Tests about falling
 * balls, charges and blasts go through fullStep or partialStep, since their outcome depends on the
 * scan order and the toggle. The cases of a test share one world, so the loops put back the state
 * that earlier cases changed.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "tests/grid/grid_fixture.h"

namespace zandrix::gridtest {
namespace {

using PlayerTurn = GridWorldTest;

// One row of the move table, filled in field order, so the defaulted counts can be left out only
// from the back: a row ending in 6, 3, 2 sets nextColumn to 6, neededBefore to 3 and neededAfter
// to 2, and expects no bombs.
struct MoveCase {
  const char* name;
  int key;
  Placement player;
  std::vector<Placement> setup;
  std::vector<Placement> expected;
  int nextColumn;  // where the scan goes on after the turn
  // Three needed by default keeps the exit door shut and shows that ordinary moves leave the count
  // alone.
  int neededBefore = 3;
  int neededAfter = 3;
  int bombsAfter = 0;
};

// The player stands at (5, 5) unless the case puts it elsewhere.
TEST_F(PlayerTurn, MoveTable) {
  // For a player in column 5 the scan would go on at column 6. Walking right gives 7, past the
  // entered cell; pushing right or passing a port to the right gives 8, past the far cell too.
  // Moves left, up or down and blocked moves keep 6. Taking a bomb item on the right gives 7
  // although the player stays.
  const std::vector<MoveCase> cases = {
      {"walk left", keyLeft, {5, 5, PlayerTile}, {}, {{5, 4, PlayerTile}, {5, 5, Empty}}, 6},
      {"walk right skips the new cell", keyRight, {5, 5, PlayerTile}, {}, {{5, 6, PlayerTile}, {5, 5, Empty}}, 7},
      {"walk up", keyUp, {5, 5, PlayerTile}, {}, {{4, 5, PlayerTile}, {5, 5, Empty}}, 6},
      {"walk down", keyDown, {5, 5, PlayerTile}, {}, {{6, 5, PlayerTile}, {5, 5, Empty}}, 6},
      {"eat soil", keyDown, {5, 5, PlayerTile}, {{6, 5, Soil}}, {{6, 5, PlayerTile}}, 6},
      {"eat striped soil", keyRight, {5, 5, PlayerTile}, {{5, 6, StripedSoil}}, {{5, 6, PlayerTile}}, 7},
      {"collect an infotron", keyLeft, {5, 5, PlayerTile}, {{5, 4, Infotron}}, {{5, 4, PlayerTile}}, 6, 3, 2},
      {"infotron with none needed", keyLeft, {5, 5, PlayerTile}, {{5, 4, Infotron}}, {{5, 4, PlayerTile}}, 6, 0, 0},
      {"left edge", keyLeft, {5, 0, PlayerTile}, {}, {{5, 0, PlayerTile}}, 1},
      {"right edge", keyRight, {5, 59, PlayerTile}, {}, {{5, 59, PlayerTile}}, 60},
      {"top edge", keyUp, {0, 5, PlayerTile}, {}, {{0, 5, PlayerTile}}, 6},
      {"bottom edge", keyDown, {23, 5, PlayerTile}, {}, {{23, 5, PlayerTile}}, 6},
      // Balls: sideways only, into an empty far cell on the board.
      {"push ball left", keyLeft, {5, 5, PlayerTile}, {{5, 4, Ball}}, {{5, 3, Ball}, {5, 4, PlayerTile}, {5, 5, Empty}}, 6},
      {"push ball right", keyRight, {5, 5, PlayerTile}, {{5, 6, Ball}}, {{5, 7, Ball}, {5, 6, PlayerTile}}, 8},
      {"ball against soil", keyRight, {5, 5, PlayerTile}, {{5, 6, Ball}, {5, 7, Soil}}, {{5, 5, PlayerTile}, {5, 6, Ball}, {5, 7, Soil}}, 6},
      {"ball up is blocked", keyUp, {5, 5, PlayerTile}, {{4, 5, Ball}}, {{5, 5, PlayerTile}, {4, 5, Ball}, {3, 5, Empty}}, 6},
      {"ball down is blocked", keyDown, {5, 5, PlayerTile}, {{6, 5, Ball}}, {{5, 5, PlayerTile}, {6, 5, Ball}}, 6},
      {"ball left at column 1", keyLeft, {5, 1, PlayerTile}, {{5, 0, Ball}}, {{5, 1, PlayerTile}, {5, 0, Ball}}, 2},
      {"ball right at column 57", keyRight, {5, 57, PlayerTile}, {{5, 58, Ball}}, {{5, 59, Ball}, {5, 58, PlayerTile}}, 60},
      {"ball right at column 58", keyRight, {5, 58, PlayerTile}, {{5, 59, Ball}}, {{5, 58, PlayerTile}, {5, 59, Ball}}, 59},
      // Charges: all four directions.
      {"push drop charge up", keyUp, {5, 5, PlayerTile}, {{4, 5, DropCharge}}, {{3, 5, DropCharge}, {4, 5, PlayerTile}}, 6},
      {"push remote charge down", keyDown, {5, 5, PlayerTile}, {{6, 5, RemoteCharge}}, {{7, 5, RemoteCharge}, {6, 5, PlayerTile}}, 6},
      {"push remote charge right", keyRight, {5, 5, PlayerTile}, {{5, 6, RemoteCharge}}, {{5, 7, RemoteCharge}}, 8},
      {"push drop charge left", keyLeft, {5, 5, PlayerTile}, {{5, 4, DropCharge}}, {{5, 3, DropCharge}}, 6},
      {"charge against soil", keyUp, {5, 5, PlayerTile}, {{4, 5, DropCharge}, {3, 5, Soil}}, {{5, 5, PlayerTile}, {4, 5, DropCharge}}, 6},
      {"charge up at row 1", keyUp, {1, 5, PlayerTile}, {{0, 5, DropCharge}}, {{1, 5, PlayerTile}, {0, 5, DropCharge}}, 6},
      {"charge up at row 2", keyUp, {2, 5, PlayerTile}, {{1, 5, DropCharge}}, {{0, 5, DropCharge}, {1, 5, PlayerTile}}, 6},
      {"charge down at row 22", keyDown, {22, 5, PlayerTile}, {{23, 5, RemoteCharge}}, {{22, 5, PlayerTile}, {23, 5, RemoteCharge}}, 6},
      {"charge down at row 21", keyDown, {21, 5, PlayerTile}, {{22, 5, RemoteCharge}}, {{23, 5, RemoteCharge}, {22, 5, PlayerTile}}, 6},
      {"charge left at column 1", keyLeft, {5, 1, PlayerTile}, {{5, 0, RemoteCharge}}, {{5, 1, PlayerTile}, {5, 0, RemoteCharge}}, 2},
      {"charge right at column 58", keyRight, {5, 58, PlayerTile}, {{5, 59, DropCharge}}, {{5, 58, PlayerTile}, {5, 59, DropCharge}}, 59},
      // Ports: the far cell must be on the board and Empty or Soil.
      {"port right, far soil", keyRight, {5, 5, PlayerTile}, {{5, 6, PortRight}, {5, 7, Soil}}, {{5, 5, Empty}, {5, 6, PortRight}, {5, 7, PlayerTile}}, 8},
      {"port far striped soil", keyRight, {5, 5, PlayerTile}, {{5, 6, PortRight}, {5, 7, StripedSoil}}, {{5, 5, PlayerTile}, {5, 7, StripedSoil}}, 6},
      {"port far infotron", keyUp, {5, 5, PlayerTile}, {{4, 5, PortUp}, {3, 5, Infotron}}, {{5, 5, PlayerTile}, {3, 5, Infotron}}, 6},
      {"port right from column 57", keyRight, {5, 57, PlayerTile}, {{5, 58, PortRight}}, {{5, 59, PlayerTile}, {5, 58, PortRight}}, 60},
      {"port right from column 58", keyRight, {5, 58, PlayerTile}, {{5, 59, PortRight}}, {{5, 58, PlayerTile}, {5, 59, PortRight}}, 59},
      {"port down from row 21", keyDown, {21, 5, PlayerTile}, {{22, 5, PortDown}}, {{23, 5, PlayerTile}}, 6},
      {"port down from row 22", keyDown, {22, 5, PlayerTile}, {{23, 5, PortDown}}, {{22, 5, PlayerTile}}, 6},
      {"port left from column 1", keyLeft, {5, 1, PlayerTile}, {{5, 0, PortLeft}}, {{5, 1, PlayerTile}}, 2},
      {"port up from row 1", keyUp, {1, 5, PlayerTile}, {{0, 5, PortUp}}, {{1, 5, PlayerTile}}, 6},
      // Pickups and triggers.
      {"bomb item: collected, player stays", keyRight, {5, 5, PlayerTile}, {{5, 6, BombItem}}, {{5, 5, PlayerTile}, {5, 6, Empty}}, 7, 3, 3, 1},
      {"detonator sets off every remote charge", keyUp, {5, 5, PlayerTile},
       {{4, 5, Detonator}, {0, 0, RemoteCharge}, {12, 30, RemoteCharge}, {23, 59, RemoteCharge}, {9, 9, DropCharge}},
       {{5, 5, PlayerTile}, {4, 5, Detonator}, {0, 0, Blast}, {12, 30, Blast}, {23, 59, Blast}, {9, 9, DropCharge}}, 6},
      {"exit door with infotrons needed is a wall", keyRight, {5, 5, PlayerTile}, {{5, 6, ExitDoor}}, {{5, 5, PlayerTile}, {5, 6, ExitDoor}}, 6},
      // Blocked by everything else.
      {"wall", keyRight, {5, 5, PlayerTile}, {{5, 6, Wall}}, {{5, 5, PlayerTile}, {5, 6, Wall}}, 6},
      {"star enemy", keyLeft, {5, 5, PlayerTile}, {{5, 4, StarEnemy}}, {{5, 5, PlayerTile}, {5, 4, StarEnemy}}, 6},
      {"another player", keyDown, {5, 5, PlayerTile}, {{6, 5, PlayerTile}}, {{5, 5, PlayerTile}, {6, 5, PlayerTile}}, 6},
      {"code 200", keyRight, {5, 5, PlayerTile}, {{5, 6, 200}}, {{5, 5, PlayerTile}, {5, 6, 200}}, 6},
      {"smoke", keyRight, {5, 5, PlayerTile}, {{5, 6, Smoke}}, {{5, 5, PlayerTile}, {5, 6, Smoke}}, 6},
  };
  for (const MoveCase& c : cases) {
    world.board.fill(Empty);
    world.clearKeys();
    world.gridBombs = 0;
    // The count is a single byte, so taking an infotron with none needed must stop at 0 instead of
    // wrapping to 255.
    needed() = static_cast<uint8_t>(c.neededBefore);
    world.cell(c.player.row, c.player.column) = PlayerTile;
    for (const Placement& p : c.setup) world.cell(p.row, p.column) = p.tile;
    world.keys[static_cast<size_t>(c.key)] = 1;
    int nextColumn = c.player.column + 1;
    // A blocked move is an ordinary turn as well: it returns Continue and counts as the player
    // having acted.
    EXPECT_EQ(playerTurn(world, c.player.row, c.player.column, nextColumn), StepEnd::Continue)
        << c.name;
    for (const Placement& p : c.expected) {
      EXPECT_EQ(int(world.cell(p.row, p.column)), int(p.tile))
          << c.name << ": cell (" << p.row << ", " << p.column << ")";
    }
    EXPECT_EQ(nextColumn, c.nextColumn) << c.name;
    EXPECT_EQ(needed(), c.neededAfter) << c.name;
    EXPECT_EQ(world.gridBombs, c.bombsAfter) << c.name;
    EXPECT_EQ(world.playerActed, 1) << c.name;
    EXPECT_EQ(world.levelPassed, 0) << c.name;
  }
}

// An arrow key with its row and column step and the port tiles that open that way. For keyUp dr is
// -1, so a player at (10, 10) meets the port at (9, 10) and comes out at (8, 10).
struct Direction {
  int key;
  int dr;
  int dc;
  std::vector<int> ports;
};

TEST_F(PlayerTurn, EachPortLetsThePlayerThroughOnlyInItsDirections) {
  const Direction directions[] = {
      {keyRight, 0, 1, {PortRight, GravityPortRight, PortHorizontal, PortCross}},
      {keyLeft, 0, -1, {PortLeft, GravityPortLeft, PortHorizontal, PortCross}},
      {keyUp, -1, 0, {PortUp, GravityPortUp, PortVertical, PortCross}},
      {keyDown, 1, 0, {PortDown, GravityPortDown, PortVertical, PortCross}},
  };
  const int allPorts[] = {PortRight, PortDown, PortLeft, PortUp,
                          GravityPortRight, GravityPortDown, GravityPortLeft, GravityPortUp,
                          PortVertical, PortHorizontal, PortCross};
  for (const Direction& d : directions) {
    // Each of the 4 directions meets each of the 11 ports, 44 combinations, so a port that opens
    // the wrong way is caught too.
    for (int port : allPorts) {
      world.board.fill(Empty);
      world.clearKeys();
      // Gravity starts on so that a gravity port can be seen switching it off. The held arrow
      // keeps a blocked player from falling into the empty cell below.
      world.board[GravityOffset] = 1;
      place({{10, 10, PlayerTile}, {10 + d.dr, 10 + d.dc, static_cast<uint8_t>(port)}});
      world.keys[static_cast<size_t>(d.key)] = 1;
      int nextColumn = 11;
      playerTurn(world, 10, 10, nextColumn);
      const bool passes = std::find(d.ports.begin(), d.ports.end(), port) != d.ports.end();
      // The range check relies on the four gravity port codes being consecutive, with
      // GravityPortRight lowest and GravityPortUp highest.
      const bool gravityPort = port >= GravityPortRight && port <= GravityPortUp;
      const std::string name = "key " + std::to_string(d.key) + " port " + std::to_string(port);
      EXPECT_EQ(world.cell(10 + 2 * d.dr, 10 + 2 * d.dc), passes ? PlayerTile : Empty) << name;
      EXPECT_EQ(world.cell(10, 10), passes ? Empty : PlayerTile) << name;
      EXPECT_EQ(world.cell(10 + d.dr, 10 + d.dc), port) << name;
      EXPECT_EQ(world.board[GravityOffset], passes && gravityPort ? 0 : 1) << name;
      // Passing to the right puts the player in column 12, so the scan resumes at 13.
      EXPECT_EQ(nextColumn, passes && d.key == keyRight ? 13 : 11) << name;
    }
  }
}

TEST_F(PlayerTurn, PushingAnArmedChargeLeavesTheMarkBehind) {
  place({{5, 5, PlayerTile}, {5, 6, DropCharge}});
  // Marks are indexed by row * 60 + column, here 306, and belong to the cell. A push moves just
  // the tile, so the charge arrives at 307 without a mark while the player stands on the marked
  // cell.
  world.cellMarks[5 * 60 + 6] = 1;
  world.keys[keyRight] = 1;
  int nextColumn = 6;
  playerTurn(world, 5, 5, nextColumn);
  expectTiles({{5, 7, DropCharge}, {5, 6, PlayerTile}});
  EXPECT_EQ(world.cellMarks[5 * 60 + 6], 1);
  EXPECT_EQ(world.cellMarks[5 * 60 + 7], 0);
}

TEST_F(PlayerTurn, KeyPriority) {
  struct Case {
    std::vector<int> keys;
    Placement expected;
  };
  // Left wins over right, right over up and up over down; space comes before the arrows and takes
  // the whole turn. The space case must stay last, since the bomb checks after the loop read the
  // world it leaves behind.
  const Case cases[] = {
      {{keyLeft, keyRight, keyUp, keyDown}, {5, 4, PlayerTile}},
      {{keyRight, keyUp, keyDown}, {5, 6, PlayerTile}},
      {{keyUp, keyDown}, {4, 5, PlayerTile}},
      {{keySpace, keyLeft}, {5, 5, PlayerTile}},
  };
  for (const Case& c : cases) {
    world.board.fill(Empty);
    world.clearKeys();
    world.gridBombs = 1;
    world.bombColumn = world.bombRow = -1;
    place({{5, 5, PlayerTile}});
    for (int key : c.keys) world.keys[static_cast<size_t>(key)] = 1;
    int nextColumn = 6;
    playerTurn(world, 5, 5, nextColumn);
    expectTiles({c.expected});
  }
  // Space with an arrow: only the bomb action.
  EXPECT_EQ(world.bombColumn, 5);
  EXPECT_EQ(world.gridBombs, 0);
}

TEST_F(PlayerTurn, ExitDoorPassesTheLevelOnceNoInfotronIsNeeded) {
  place({{5, 5, PlayerTile}, {5, 4, Infotron}, {5, 3, ExitDoor}});
  needed() = 1;
  world.keys[keyLeft] = 1;
  int nextColumn = 6;
  // Taking the infotron uses up the first turn and brings the count to 0; the second turn, from
  // column 4, then finds the door open.
  EXPECT_EQ(playerTurn(world, 5, 5, nextColumn), StepEnd::Continue);
  EXPECT_EQ(needed(), 0);
  // playerTurn does not refuse a second turn although playerActed is already 1; holding a step to
  // one player turn is up to gridStep.
  EXPECT_EQ(playerTurn(world, 5, 4, nextColumn), StepEnd::LevelPassed);
  EXPECT_EQ(world.levelPassed, 1);
  EXPECT_EQ(world.paused, 1);
  EXPECT_EQ(world.menuShown, 1);
  EXPECT_EQ(world.keys[keyLeft], 0);
  // The player stops in front of the door rather than entering it.
  expectTiles({{5, 4, PlayerTile}, {5, 3, ExitDoor}});
}

TEST_F(PlayerTurn, NoClipWalksThroughAnythingAndOnlyTheExitPasses) {
  world.cheats.playerNoClip = 1;
  struct Case {
    int key;
    uint8_t tile;
    int nextColumn;
  };
  // Walking through a tile does not trigger it: the infotron is not counted, the detonator leaves
  // the charge at (9, 9) alone, and PortLeft is entered like a plain cell, so the scan column is 7
  // and not 8.
  const Case cases[] = {{keyRight, Wall, 7}, {keyRight, Infotron, 7}, {keyUp, BorderWall, 6},
                        {keyLeft, Detonator, 6}, {keyDown, StarEnemy, 6}, {keyRight, PortLeft, 7}};
  for (const Case& c : cases) {
    world.board.fill(Empty);
    needed() = 3;
    world.clearKeys();
    place({{5, 5, PlayerTile}, {5, 6, c.tile}, {5, 4, c.tile}, {4, 5, c.tile}, {6, 5, c.tile},
           {9, 9, RemoteCharge}});
    world.keys[static_cast<size_t>(c.key)] = 1;
    int nextColumn = 6;
    EXPECT_EQ(playerTurn(world, 5, 5, nextColumn), StepEnd::Continue);
    EXPECT_EQ(world.cell(5, 5), Empty) << int(c.tile);
    EXPECT_EQ(nextColumn, c.nextColumn) << int(c.tile);
    EXPECT_EQ(world.cell(9, 9), RemoteCharge) << int(c.tile);
    EXPECT_EQ(needed(), 3) << int(c.tile);
  }

  // At the edge nothing happens; the exit passes whatever is needed.
  world.board.fill(Empty);
  place({{5, 59, PlayerTile}, {5, 58, ExitDoor}});
  world.keys[keyRight] = 1;
  int nextColumn = 60;
  EXPECT_EQ(playerTurn(world, 5, 59, nextColumn), StepEnd::Continue);
  EXPECT_EQ(world.cell(5, 59), PlayerTile);
  world.clearKeys();
  world.keys[keyLeft] = 1;
  // Three infotrons are still needed from the loop, and the door lets the player pass all the
  // same.
  EXPECT_EQ(playerTurn(world, 5, 59, nextColumn), StepEnd::LevelPassed);
  expectTiles({{5, 59, PlayerTile}, {5, 58, ExitDoor}});
}

TEST_F(PlayerTurn, GravityDropsThePlayerWhenNoArrowIsHeld) {
  struct Case {
    const char* name;
    int row;
    int key;  // -1: none
    bool noGravityCheat;
    uint8_t below;
    bool falls;
  };
  const Case cases[] = {
      {"drops", 5, -1, false, Empty, true},
      {"arrow held: walks instead", 5, keyLeft, false, Empty, false},
      {"playerNoGravity", 5, -1, true, Empty, false},
      {"soil below", 5, -1, false, Soil, false},
      {"bottom row", 23, -1, false, Empty, false},
      {"space held: drops and places at the cell it fell from", 5, keySpace, false, Empty, true},
  };
  for (const Case& c : cases) {
    world.board.fill(Empty);
    world.clearKeys();
    world.bombColumn = world.bombRow = -1;
    // With this cheat space can place a bomb although none is carried.
    world.cheats.noLimitBomb = 1;
    world.board[GravityOffset] = 1;
    world.cheats.playerNoGravity = c.noGravityCheat;
    place({{c.row, 5, PlayerTile}});
    // Row 23 is the last one, so the bottom-row case has no cell below to fill.
    if (c.row < 23) world.cell(c.row + 1, 5) = c.below;
    if (c.key >= 0) world.keys[static_cast<size_t>(c.key)] = 1;
    int nextColumn = 6;
    playerTurn(world, c.row, 5, nextColumn);
    if (c.falls) {
      EXPECT_EQ(world.cell(c.row + 1, 5), PlayerTile) << c.name;
      EXPECT_EQ(world.cell(c.row, 5), Empty) << c.name;
    } else if (c.key == keyLeft) {
      EXPECT_EQ(world.cell(c.row, 4), PlayerTile) << c.name;
    } else {
      EXPECT_EQ(world.cell(c.row, 5), PlayerTile) << c.name;
    }
    if (c.key == keySpace) {
      // The bomb lies in row 5 while the player ends in row 6: placing uses the cell where the
      // turn began.
      EXPECT_EQ(world.bombRow, c.row) << c.name;
      EXPECT_EQ(world.bombColumn, 5) << c.name;
    }
  }
}

TEST_F(PlayerTurn, FallsOneCellPerStep) {
  world.board[GravityOffset] = 1;
  place({{2, 5, PlayerTile}, {6, 5, Soil}});
  // Three steps take the player from row 2 to row 5, right above the soil. The scan goes upwards,
  // so the row it falls into has already been passed and it cannot fall twice in one step.
  for (int step = 0; step < 3; ++step) partialStep();
  expectTiles({{5, 5, PlayerTile}, {2, 5, Empty}, {3, 5, Empty}, {4, 5, Empty}});
}

// A count at the most a player carries (a saved count is cut to it) takes
// a bomb item off the board without counting past it.
TEST_F(PlayerTurn, ABombPickupAtTheMostBombsCountsNoFurther) {
  for (int32_t before : {MaxGridBombs - 1, MaxGridBombs}) {
    place({{5, 5, PlayerTile}, {5, 6, BombItem}});
    world.gridBombs = before;
    world.clearKeys();
    world.keys[keyRight] = 1;
    int nextColumn = 6;
    playerTurn(world, 5, 5, nextColumn);
    EXPECT_EQ(world.cell(5, 6), Empty);
    EXPECT_EQ(world.gridBombs, MaxGridBombs);
  }
}

TEST_F(PlayerTurn, BombIsPlacedThenSetOffFromAnotherCell) {
  place({{5, 5, PlayerTile}, {5, 6, Soil}});
  // Two bombs show the cost: placing one leaves 1, and setting it off later takes nothing more.
  world.gridBombs = 2;
  world.keys[keySpace] = 1;
  int nextColumn = 6;
  playerTurn(world, 5, 5, nextColumn);
  EXPECT_EQ(world.gridBombs, 1);
  EXPECT_EQ(world.bombColumn, 5);
  EXPECT_EQ(world.bombRow, 5);
  // Held on the bomb's cell: nothing more.
  playerTurn(world, 5, 5, nextColumn);
  EXPECT_EQ(world.gridBombs, 1);
  EXPECT_EQ(world.bombColumn, 5);
  EXPECT_EQ(world.cell(5, 5), PlayerTile);

  // Space is released before the arrow is pressed, because both together give only the bomb action
  // and the player would not leave the cell.
  world.clearKeys();
  world.keys[keyRight] = 1;
  playerTurn(world, 5, 5, nextColumn);
  world.clearKeys();
  world.keys[keySpace] = 1;
  // The player now stands away from the bomb, so space sets it off instead: (5, 5) becomes a Blast
  // and both coordinates return to -1, which means no bomb is laid.
  playerTurn(world, 5, 6, nextColumn);
  expectTiles({{5, 5, Blast}, {5, 6, PlayerTile}});
  EXPECT_EQ(world.bombColumn, -1);
  EXPECT_EQ(world.bombRow, -1);
  EXPECT_EQ(world.gridBombs, 1);
}

TEST_F(PlayerTurn, BombNeedsABombOrTheCheat) {
  place({{5, 5, PlayerTile}});
  world.keys[keySpace] = 1;
  int nextColumn = 6;
  playerTurn(world, 5, 5, nextColumn);
  EXPECT_EQ(world.bombColumn, -1);
  world.cheats.noLimitBomb = 1;
  // The cheat places a bomb and leaves the count at 0 rather than below it.
  playerTurn(world, 5, 5, nextColumn);
  EXPECT_EQ(world.bombColumn, 5);
  EXPECT_EQ(world.gridBombs, 0);
}

TEST_F(PlayerTurn, ABombCellOffTheBoardIsDroppedWithoutTouchingTheBoard) {
  place({{5, 5, PlayerTile}});
  // The board has rows 0 to 23 and columns 0 to 59. Row 30, column 75 would give index 30 * 60 +
  // 75 = 1875, past the last cell at 1439, so the pair has to be checked before it is used for a
  // write.
  world.bombColumn = 75;
  world.bombRow = 30;
  world.keys[keySpace] = 1;
  const GridLevel before = world.board;
  int nextColumn = 6;
  playerTurn(world, 5, 5, nextColumn);
  EXPECT_EQ(world.board, before);
  EXPECT_EQ(world.bombColumn, -1);
  EXPECT_EQ(world.bombRow, -1);
}

// A ball arrives above the player in a full step; the player's next turn
// decides.
TEST_F(PlayerTurn, HitMarkKillsAPlayerThatStaysPut) {
  struct Case {
    const char* name;
    std::vector<int> keys;
    bool noDead;
    bool dies;
  };
  // Leaving the cell or taking the item clears the mark and saves the player. Placing a bomb or
  // walking into a wall does not count as an escape.
  const Case cases[] = {
      {"stays", {}, false, true},
      {"only places a bomb", {keySpace}, false, true},
      {"walks away", {keyLeft}, false, false},
      {"collects a bomb item next to it", {keyRight}, false, false},
      {"blocked by a wall", {keyDown}, false, true},
      {"playerNoDead", {}, true, false},
  };
  for (const Case& c : cases) {
    world.board.fill(Empty);
    world.clearKeys();
    // A player still dead from the case before would keep gridStep from doing anything.
    world.playerDead = 0;
    world.hitColumn = world.hitRow = -1;
    world.cheats.playerNoDead = c.noDead;
    world.gridBombs = 1;
    world.bombColumn = world.bombRow = -1;
    // The scan passes the player in row 10 before the ball in row 8, so the ball drops to (9, 10)
    // after the player's turn and the mark is judged in the next step.
    place({{8, 10, Ball}, {10, 10, PlayerTile}, {11, 10, Wall}, {10, 11, BombItem}});
    fullStep();
    ASSERT_EQ(world.hitColumn, 10) << c.name;
    ASSERT_EQ(world.hitRow, 10) << c.name;
    for (int key : c.keys) world.keys[static_cast<size_t>(key)] = 1;
    partialStep();
    EXPECT_EQ(world.playerDead, c.dies ? 1 : 0) << c.name;
    if (c.dies) {
      // A death leaves the mark in place; survival resets it, with the cheat as well.
      EXPECT_EQ(world.hitColumn, 10) << c.name;
    } else {
      EXPECT_EQ(world.hitColumn, -1) << c.name;
      EXPECT_EQ(world.hitRow, -1) << c.name;
    }
  }
}

// The board holds one player and no StarEnemy, so a full step inverts the
// toggle 1439 times: a cell in row 5 sees the start value inverted 1080 + c
// times. Charges later in the scan than the player go off in the same step if
// their cell sees 0; one already passed waits for a later full step.
TEST_F(PlayerTurn, DetonatedChargesGoOffAtTheirFirstTurnWithTheToggleAtZero) {
  // The cell (5, 10) sees 0 inverted 1090 times, still 0, and goes off; (5, 21) sees it inverted
  // 1101 times, which gives 1, and stays a Blast. Row 20 was passed before the player reached the
  // detonator in row 10, so (20, 30) has to wait.
  place({{10, 5, PlayerTile}, {9, 5, Detonator}, {5, 10, RemoteCharge}, {5, 21, RemoteCharge},
         {20, 30, RemoteCharge}});
  world.keys[keyUp] = 1;
  world.gridToggle = 0;
  fullStep();
  // Smoke is checked in the blasted cell and in row 6, which the scan has already left, so these
  // cells get no further turn in this step.
  expectTiles({{5, 10, Smoke}, {6, 10, Smoke}, {6, 11, Smoke}, {5, 21, Blast}, {20, 30, Blast},
               {10, 5, PlayerTile}, {9, 5, Detonator}});
}

// The bomb's cell becomes a Blast behind the player, already passed by the
// scan; with the toggle seen there changing every full step it goes off
// within the next two full steps.
TEST_F(PlayerTurn, OwnBombKillsAPlayerStillInItsBlock) {
  struct Case {
    const char* name;
    Placement player;  // the bomb lies at (10, 10)
    bool noDead;
    bool dies;
  };
  // A blast reaches one cell around it, diagonals included: with the bomb in column 10 that takes
  // in column 11 but not column 12.
  const Case cases[] = {
      {"next to the bomb", {10, 11, PlayerTile}, false, true},
      {"diagonally next to it", {9, 11, PlayerTile}, false, true},
      {"two cells away", {10, 12, PlayerTile}, false, false},
      {"next to it with playerNoDead", {10, 11, PlayerTile}, true, false},
  };
  for (const Case& c : cases) {
    world.board.fill(Empty);
    world.clearKeys();
    world.playerDead = 0;
    world.cheats.playerNoDead = c.noDead;
    world.gridBombs = 0;
    place({c.player});
    world.bombRow = 10;
    world.bombColumn = 10;
    world.keys[keySpace] = 1;
    fullStep();
    EXPECT_EQ(world.cell(10, 10), Blast) << c.name;
    EXPECT_EQ(world.bombColumn, -1) << c.name;
    world.clearKeys();
    // With one player each full step inverts the toggle 1439 times, an odd count, so (10, 10) sees
    // 0 in one of these two steps. If the first kills the player, the second changes nothing.
    fullStep();
    fullStep();
    EXPECT_NE(world.cell(10, 10), Blast) << c.name;
    EXPECT_EQ(world.playerDead, c.dies ? 1 : 0) << c.name;
    // A killed player's tile stays on the board, so the death shows in playerDead and not in the
    // cell.
    EXPECT_EQ(world.cell(c.player.row, c.player.column), PlayerTile) << c.name;
  }
}

// A move to the right skips the cells the player and a pushed object entered:
// a ball pushed over a hole does not fall in the same full step.
TEST_F(PlayerTurn, PushedBallDoesNotActAgainInTheSameStep) {
  // The ball starts above the wall at (6, 6); after the push it hangs over the empty cell (6, 7).
  place({{5, 5, PlayerTile}, {5, 6, Ball}, {6, 5, Wall}, {6, 6, Wall}});
  world.keys[keyRight] = 1;
  world.gridToggle = 0;
  fullStep();
  expectTiles({{5, 6, PlayerTile}, {5, 7, Ball}, {6, 7, Empty}});
  // Neither the player's cell nor the two skipped cells invert: 1437 times.
  EXPECT_EQ(world.gridToggle, 1);
  // The key is released so that the player, whose turn comes first in the row, does not push the
  // ball further before it can fall.
  world.clearKeys();
  fullStep();
  expectTiles({{6, 7, Ball}});
}

}  // namespace
}  // namespace zandrix::gridtest
