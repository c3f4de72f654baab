/*
 * Works out how many pushes the crates of a puzzle need when each is taken alone on the board,
 * with walls as the only obstacle. lonePushes searches from one crate and the player's cell;
 * loneCrateBound runs it for each crate, gathers the counts to the goals in a table and hands that
 * to leastAssignment. No answer means that the crates cannot all be given goals.
 */
#include "game/solve/bound.h"

#include <algorithm>
#include <deque>
#include <utility>

namespace zandrix::solve {
namespace {

// The sign is tested first, so a negative cell never indexes the wall table.
bool open(const Puzzle& puzzle, int cell) { return cell >= 0 && !puzzle.wall[cell]; }

}  // namespace

// A breadth-first search over (crate, player) in which a step of the player
// costs nothing and a push costs one: walks go to the front of the queue.
std::vector<int> lonePushes(const Puzzle& puzzle, int crate, int player) {
  std::vector<int> best(Cells * Cells, -1);
  std::vector<int> pushes(Cells, -1);
  std::deque<std::pair<int, int>> queue;  // (state, pushes so far)
  auto state = [](int c, int p) { return c * Cells + p; };
  best[state(crate, player)] = 0;
  queue.emplace_back(state(crate, player), 0);
  while (!queue.empty()) {
    auto [at, count] = queue.front();
    queue.pop_front();
    // A state may be queued again when a cheaper way to it turns up; the older entry is dropped
    // here.
    if (best[at] != count) continue;  // met before by fewer pushes
    const int c = at / Cells, p = at % Cells;
    if (pushes[c] < 0 || count < pushes[c]) pushes[c] = count;
    for (int d = 0; d < 4; ++d) {
      int next = step(p, d);
      if (!open(puzzle, next)) continue;
      int to = c, cost = 0;
      if (next == c) {
        // The player steps onto the crate's cell, so the crate moves one cell on in the same
        // direction, which must be open.
        to = step(c, d);
        if (!open(puzzle, to)) continue;
        cost = 1;
      }
      int s = state(to, next);
      if (best[s] >= 0 && best[s] <= count + cost) continue;
      best[s] = count + cost;
      if (cost == 0) queue.emplace_front(s, count);
      else queue.emplace_back(s, count + 1);
    }
  }
  return pushes;
}

std::optional<int> loneCrateBound(const Puzzle& puzzle) {
  std::vector<int> goals;
  for (int cell = 0; cell < Cells; ++cell) {
    if (puzzle.goal[cell]) goals.push_back(cell);
  }
  const size_t crates = puzzle.crates.size();
  if (crates == 0) return 0;
  if (goals.size() < crates) return std::nullopt;
  std::vector<std::vector<int>> cost(crates, std::vector<int>(goals.size(), Unreachable));
  for (size_t k = 0; k < crates; ++k) {
    std::vector<int> pushes = lonePushes(puzzle, puzzle.crates[k], puzzle.player);
    for (size_t g = 0; g < goals.size(); ++g) {
      // Goals this crate cannot reach keep Unreachable, which the check on the total relies on.
      if (pushes[goals[g]] >= 0) cost[k][g] = pushes[goals[g]];
    }
  }
  int total = leastAssignment(cost);
  if (total >= Unreachable) return std::nullopt;
  return total;
}

}  // namespace zandrix::solve
