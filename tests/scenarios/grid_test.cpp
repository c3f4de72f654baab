// Grid packs played through the program: eating infotrons, the exit door,
// the next sub-level from the passed menu, and a ball dropped on the player.
#include "tests/scenarios/scenario.h"

namespace zandrix::scenarios {
namespace {

// Row 5: the player, an infotron, soil, the exit door; one infotron needed.
GridLevel exitBoard(int extraInfotrons) {
  GridLevel board = borderedBoard(Soil);
  cell(board, 5, 5) = PlayerTile;
  cell(board, 5, 6) = Infotron;
  cell(board, 5, 8) = ExitDoor;
  for (int i = 0; i < extraInfotrons; ++i) cell(board, 10, 10 + i) = Infotron;
  board[InfotronsNeededOffset] = static_cast<uint8_t>(1 + extraInfotrons);
  return board;
}

// A ball two rows above the player with an empty cell between them.
GridLevel ballBoard() {
  GridLevel board = borderedBoard(Soil);
  cell(board, 10, 10) = PlayerTile;
  cell(board, 9, 10) = Empty;
  cell(board, 8, 10) = Ball;
  return board;
}

using GridWorld = Scenario;

TEST_F(GridWorld, ExitAfterTheInfotronsPassesAndNextLevelDropsABallOnThePlayer) {
  writePack(1, {exitBoard(0), ballBoard()});

  // A cheat switched on first stays on through a passed grid level.
  play(std::string("press Esc\n") + ClickCheats + "dialog check 1012\ndialog press 1018\n" +
       "down Right\ntick 13\nup Right\nstate passed.json\n" + ClickRestartOrNext +
       "state next.json\ntick 24\nstate hit.json\ntick 25\nstate dead.json\n"
       "tick 191\npress A\nstate early.json\ntick 192\npress A\nstate restarted.json\n");

  // Steps run on ticks 1, 7 and 13: the infotron is eaten, the soil, then the
  // door opens to the third step, which passes the level.
  const json passed = stateFile("passed.json");
  EXPECT_EQ(passed["gridMode"], 1);
  EXPECT_EQ(passed["tickCount"], 13);
  EXPECT_EQ(passed["levelPassed"], 1);
  EXPECT_EQ(passed["menuShown"], 1);
  EXPECT_EQ(passed["paused"], 1);
  EXPECT_EQ(passed["infotrons"], 0);
  EXPECT_EQ(passed["keys"]["keyRight"], 0);
  EXPECT_EQ(passed["cheats"]["noLimitBomb"], 1);
  const std::string passedBoard = passed["board"];
  EXPECT_EQ(cellOf(passedBoard, 5, 5), Empty);
  EXPECT_EQ(cellOf(passedBoard, 5, 6), Empty);
  EXPECT_EQ(cellOf(passedBoard, 5, 7), PlayerTile);
  EXPECT_EQ(cellOf(passedBoard, 5, 8), ExitDoor);
  EXPECT_FALSE(fs::exists(level("999999.bin")));  // a passed grid level saves nothing

  const json next = stateFile("next.json");
  EXPECT_EQ(next["subLevel"], 1);
  EXPECT_EQ(next["levelNumber"], 1);
  EXPECT_EQ(next["levelPassed"], 0);
  EXPECT_EQ(next["menuShown"], 0);
  EXPECT_EQ(next["paused"], 0);
  EXPECT_EQ(next["board"], hexOf(ballBoard()));

  // The step cut short by the pass left the phase at 3, so the first step
  // after it (tick 19) is a full one: the ball falls and marks the player.
  const json hit = stateFile("hit.json");
  EXPECT_EQ(hit["playerDead"], 0);
  EXPECT_EQ(hit["hitColumn"], 10);
  EXPECT_EQ(hit["hitRow"], 10);
  EXPECT_EQ(cellOf(hit["board"], 8, 10), Empty);
  EXPECT_EQ(cellOf(hit["board"], 9, 10), Ball);

  // The player's next turn (tick 25) finds it still under the mark.
  const json dead = stateFile("dead.json");
  EXPECT_EQ(dead["playerDead"], 1);
  EXPECT_EQ(dead["deathTime"], clockAfter(25));
  EXPECT_EQ(cellOf(dead["board"], 10, 10), PlayerTile);

  // A key 4980 ms after the death only clears the keys; one 5010 ms after it
  // brings the current sub-level back from the pack.
  const json early = stateFile("early.json");
  EXPECT_EQ(early["playerDead"], 1);
  EXPECT_EQ(early["board"], dead["board"]);
  const json restarted = stateFile("restarted.json");
  EXPECT_EQ(restarted["playerDead"], 0);
  EXPECT_EQ(restarted["deathTime"], 0);
  EXPECT_EQ(restarted["subLevel"], 1);
  EXPECT_EQ(restarted["board"], hexOf(ballBoard()));
  EXPECT_EQ(restarted["hitColumn"], -1);
}

TEST_F(GridWorld, ExitDoorStaysShutWhileInfotronsAreNeeded) {
  writePack(1, {exitBoard(1)});
  const Outcome result = play("down Right\ntick 60\n");
  EXPECT_EQ(result.state["levelPassed"], 0);
  EXPECT_EQ(result.state["menuShown"], 0);
  EXPECT_EQ(result.state["infotrons"], 1);
  EXPECT_EQ(cellOf(result.state["board"], 5, 7), PlayerTile);
  EXPECT_EQ(cellOf(result.state["board"], 5, 8), ExitDoor);
}

}  // namespace
}  // namespace zandrix::scenarios
