// The push search that proves a goal-mode puzzle winnable: an A* search over
// crate positions, one step per push, guided by a bound that never
// overestimates, so the win it finds has the fewest pushes. Cells are those of the 20 x 15 play area.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/world/world.h"

namespace zandrix::solve {

constexpr int Columns = 20;
constexpr int Rows = 15;
constexpr int Cells = Columns * Rows;

struct Puzzle {
  std::vector<uint8_t> wall = std::vector<uint8_t>(Cells, 0);
  std::vector<uint8_t> goal = std::vector<uint8_t>(Cells, 0);
  // Where a crate counts for a goal: on it, and where the pictures' opaque
  // bounds bring a crate within one pixel of it.
  std::vector<uint8_t> counts = std::vector<uint8_t>(Cells, 0);
  std::vector<int> crates;  // cell indices, in the order of the level's blocks
  int player = 0;
};

// The rule the game passes a puzzle by: each crate on a counting cell counts
// once, and the count must equal the number of goal squares.
bool passes(const Puzzle& puzzle, const std::vector<int>& crates);

// The puzzle a goal-mode level holds (opaque bounds computed): every block and the player must sit on
// a whole cell; blocks that stop the player are walls, Pushable blocks crates,
// goal squares goals. Returns the reason when the level is no such puzzle.
struct Extracted {
  std::optional<Puzzle> puzzle;
  std::string error;
};
Extracted extractPuzzle(const World& world);
// The puzzle as it stands in play: the player is in the cell that holds the
// middle of its body (narrower than a cell, it stands off the cell lines after
// a push); every block must still lie on whole cells, as crates do between
// the walks of assisted play.
Extracted puzzleInPlay(const World& world);

// One push: the crate `crate` (an index into Puzzle::crates) moves one cell
// in direction `direction` (0 left, 1 right, 2 up, 3 down).
struct Push {
  int crate = 0;
  int direction = 0;
};

struct Solution {
  std::vector<Push> pushes;
  // The player's steps, one letter each: l r u d walk, L R U D push.
  std::string moves;
  long statesSeen = 0;
};

// The fewest-push solution, or none when no sequence of pushes passes the
// puzzle within `stateLimit` positions. `complete` (when given) tells whether
// the search saw every position, so that none proves the puzzle lost. A
// `weight` above 1 leans on the estimate: a win is found much sooner, but it
// need not have the fewest pushes.
std::optional<Solution> solve(const Puzzle& puzzle, long stateLimit = 3000000,
                              bool* complete = nullptr, int weight = 1);

// Dead squares: cells from which no push sequence can bring a lone crate to
// a cell that counts for a goal.
std::vector<uint8_t> liveCells(const Puzzle& puzzle);

int step(int cell, int direction);  // -1 beyond the play area

// The shortest walk from the player's cell to the cell `to` around the walls
// and crates, as letters l r u d (none when the player stands there); no
// walk when `to` cannot be reached without a push.
std::optional<std::string> walkTo(const Puzzle& puzzle, int to);

// The cost that stands for "never" in the tables leastAssignment reads.
constexpr int Unreachable = 1 << 20;

// The least total of cost[row][column] over assignments of a column of its
// own to every row (rows <= columns).
int leastAssignment(const std::vector<std::vector<int>>& cost);

}  // namespace zandrix::solve
