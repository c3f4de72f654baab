#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/solve/bound.h"
#include "game/solve/sokoban.h"

namespace zandrix::solve {
namespace {

// Rows in Sokoban notation from the top-left cell; a crate counts on its goal only.
Puzzle puzzleOf(const std::vector<std::string>& rows) {
  Puzzle puzzle;
  for (int y = 0; y < static_cast<int>(rows.size()); ++y) {
    for (int x = 0; x < static_cast<int>(rows[y].size()); ++x) {
      int cell = y * Columns + x;
      char ch = rows[y][x];
      puzzle.wall[cell] = ch == '#';
      puzzle.goal[cell] = puzzle.counts[cell] = ch == '.' || ch == '*' || ch == '+';
      if (ch == '$' || ch == '*') puzzle.crates.push_back(cell);
      if (ch == '@' || ch == '+') puzzle.player = cell;
    }
  }
  return puzzle;
}

// Walks the moves on the cell model: every letter must be a legal step and
// the end must pass; returns the pushes counted.
int checkMoves(const Puzzle& puzzle, const std::string& moves) {
  std::vector<int> crates = puzzle.crates;
  int player = puzzle.player, pushes = 0;
  for (char letter : moves) {
    int d = std::string("lrud").find(static_cast<char>(std::tolower(letter)));
    int next = step(player, d);
    EXPECT_FALSE(next < 0 || puzzle.wall[next]) << moves;
    auto crate = std::find(crates.begin(), crates.end(), next);
    EXPECT_EQ(crate != crates.end(), std::isupper(letter) != 0) << moves;
    if (crate != crates.end()) {
      int to = step(next, d);
      EXPECT_FALSE(to < 0 || puzzle.wall[to] ||
                   std::find(crates.begin(), crates.end(), to) != crates.end());
      *crate = to;
      ++pushes;
    }
    player = next;
  }
  EXPECT_TRUE(passes(puzzle, crates)) << moves;
  return pushes;
}

TEST(SokobanSolver, FindsTheFewestPushes) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    int pushes;
  };
  const Case cases[] = {
      {"one push", {"#####", "#@$.#", "#####"}, 1},
      {"already solved", {"####", "#@*#", "####"}, 0},
      // The crate must go round: up, along and down again.
      {"around a pillar",
       {"#######", "#     #", "#     #", "# @$#.#", "#     #", "#     #", "#######"}, 4},
      {"along a corridor", {"#######", "#@$  .#", "#######"}, 3},
      // The near crate steps aside and back so that the far one can go first.
      {"two crates",
       {"########", "#      #", "#      #", "#@$$ ..#", "#      #", "#      #", "########"}, 8},
  };
  for (const Case& c : cases) {
    Puzzle puzzle = puzzleOf(c.rows);
    std::optional<Solution> solution = solve(puzzle);
    ASSERT_TRUE(solution) << c.name;
    EXPECT_EQ(static_cast<int>(solution->pushes.size()), c.pushes) << c.name;
    EXPECT_EQ(checkMoves(puzzle, solution->moves), c.pushes) << c.name;
  }
}

TEST(SokobanSolver, ProvesLostPuzzlesLost) {
  const std::vector<std::vector<std::string>> lost = {
      {"#####", "#@ .#", "#$  #", "#####"},            // crate in a corner
      {"#######", "#@$ $.#", "#  #..#", "#######"},     // one crate is stuck on the wall
      {"#######", "#@ $ .#", "#######"},               // while this one is fine
  };
  EXPECT_FALSE(solve(puzzleOf(lost[0])));
  EXPECT_FALSE(solve(puzzleOf(lost[1])));
  EXPECT_TRUE(solve(puzzleOf(lost[2])));
}

TEST(SokobanSolver, DeadSquaresAreThoseNoPushLeavesForAGoal) {
  Puzzle puzzle = puzzleOf({"######", "#@   #", "#  $.#", "#    #", "######"});
  std::vector<uint8_t> live = liveCells(puzzle);
  auto at = [](int x, int y) { return y * Columns + x; };
  EXPECT_FALSE(live[at(1, 1)]);  // a corner
  EXPECT_FALSE(live[at(2, 1)]);  // along the top wall, away from the goal's row
  EXPECT_TRUE(live[at(2, 2)]);
  EXPECT_TRUE(live[at(4, 2)]);   // the goal
  EXPECT_FALSE(live[at(4, 3)]);  // against the bottom wall
}

TEST(LoneCrateBound, CountsEachCrateAloneWithAGoalOfItsOwn) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    std::optional<int> bound;
  };
  const Case cases[] = {
      {"along a corridor", {"#######", "#@$  .#", "#######"}, 3},
      {"already solved", {"####", "#@*#", "####"}, 0},
      // Alone, the crate goes round the pillar: up, along and down again.
      {"around a pillar",
       {"#######", "#     #", "#     #", "# @$#.#", "#     #", "#     #", "#######"}, 4},
      // The player cannot get behind the crate to push it towards the goal.
      {"the player never gets behind", {"#######", "#.@$  #", "#######"}, std::nullopt},
      // The player walks round the wall block to reach the far side first.
      {"the player walks round",
       {"#######", "#@    #", "# ### #", "#.$   #", "#######"}, 1},
      // Both want the near goal; one of them takes the far one.
      {"a goal of its own",
       {"########", "#      #", "#      #", "#@$$ ..#", "#      #", "#      #", "########"}, 6},
      // The top crate never leaves the top row, so the lower one goes down.
      {"each to the goal it can reach", {"######", "#@$ .#", "#  $ #", "#   .#", "######"}, 4},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(loneCrateBound(puzzleOf(c.rows)), c.bound) << c.name;
  }
}

TEST(LoneCrateBound, FallsShortOfTheFewestPushesWhereCratesMakeWay) {
  // The near crate steps aside and back so that the far one can pass: two
  // pushes more than either needs alone.
  Puzzle puzzle =
      puzzleOf({"########", "#      #", "#      #", "#@$$ ..#", "#      #", "#      #", "########"});
  std::optional<Solution> solution = solve(puzzle);
  ASSERT_TRUE(solution);
  EXPECT_EQ(static_cast<int>(solution->pushes.size()) - *loneCrateBound(puzzle), 2);
  std::vector<int> pushes = lonePushes(puzzle, puzzle.crates[0], puzzle.player);
  EXPECT_EQ(pushes[puzzle.crates[0]], 0);
  EXPECT_EQ(pushes[0], -1);  // a wall
}

}  // namespace
}  // namespace zandrix::solve
