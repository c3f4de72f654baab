#include "game/solve/sokoban.h"

#include "game/sprite/sprite.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <queue>
#include <tuple>
#include <unordered_map>

namespace zandrix::solve {
namespace {

constexpr std::array<int, 4> dx{-1, 1, 0, 0};
constexpr std::array<int, 4> dy{0, 0, -1, 1};
constexpr const char* walkLetters = "lrud";
constexpr const char* pushLetters = "LRUD";

int column(int cell) { return cell % Columns; }
int row(int cell) { return cell / Columns; }

bool isWall(const Puzzle& puzzle, int cell) { return cell < 0 || puzzle.wall[cell]; }

int goalCount(const Puzzle& puzzle) {
  return static_cast<int>(std::count(puzzle.goal.begin(), puzzle.goal.end(), 1));
}

// The cells the player reaches without pushing; `occupied` marks crates.
std::vector<int> reachable(const Puzzle& puzzle, const std::vector<uint8_t>& occupied, int from,
                           std::vector<int>* parent = nullptr) {
  std::vector<int> seen(Cells, -2);
  std::deque<int> queue{from};
  seen[from] = -1;
  while (!queue.empty()) {
    int cell = queue.front();
    queue.pop_front();
    for (int d = 0; d < 4; ++d) {
      int next = step(cell, d);
      if (next < 0 || isWall(puzzle, next) || occupied[next] || seen[next] != -2) continue;
      seen[next] = cell;
      queue.push_back(next);
    }
  }
  if (parent) *parent = seen;
  return seen;
}

// A crate pushed into a 2 x 2 square of walls and crates can never leave it;
// unless every crate of the square already counts, the position is lost.
bool frozenSquare(const Puzzle& puzzle, const std::vector<uint8_t>& occupied,
                  const std::vector<uint8_t>& counts, int cell) {
  for (int ox = -1; ox <= 0; ++ox) {
    for (int oy = -1; oy <= 0; ++oy) {
      int x = column(cell) + ox, y = row(cell) + oy;
      bool closed = true, allCount = true;
      for (int k = 0; k < 4 && closed; ++k) {
        int cx = x + (k & 1), cy = y + (k >> 1);
        if (cx < 0 || cx >= Columns || cy < 0 || cy >= Rows) continue;  // the edge is a wall
        int c = cy * Columns + cx;
        if (puzzle.wall[c]) continue;
        if (!occupied[c]) closed = false;
        else if (!counts[c]) allCount = false;
      }
      if (closed && !allCount) return true;
    }
  }
  return false;
}

// A position: the crates' cells sorted, then the smallest cell the player
// reaches, which stands for the whole region it can walk.
using Key = std::vector<uint16_t>;

struct KeyHash {
  size_t operator()(const Key& key) const {
    // FNV-1a over 64 bits on every system, folded to the size_t of this one.
    uint64_t h = 1469598103934665603ull;
    for (uint16_t v : key) h = (h ^ v) * 1099511628211ull;
    return static_cast<size_t>(h ^ (h >> 32));
  }
};

struct Node {
  std::vector<int> crates;  // in puzzle order, so that pushes name crates
  int player = 0;
  int parent = -1;
  Push push;
};

Key keyOf(const std::vector<int>& crates, int regionCell) {
  Key key(crates.begin(), crates.end());
  std::sort(key.begin(), key.end());
  key.push_back(static_cast<uint16_t>(regionCell));
  return key;
}

std::vector<uint8_t> occupiedBy(const std::vector<int>& crates) {
  std::vector<uint8_t> occupied(Cells, 0);
  for (int c : crates) occupied[c] = 1;
  return occupied;
}

int smallestReached(const std::vector<int>& seen) {
  for (int cell = 0; cell < Cells; ++cell) {
    if (seen[cell] != -2) return cell;
  }
  return 0;
}

// The walk from `from` to `to` around the crates, as letters.
std::string walk(const Puzzle& puzzle, const std::vector<int>& crates, int from, int to) {
  std::vector<int> parent;
  reachable(puzzle, occupiedBy(crates), from, &parent);
  std::string letters;
  for (int cell = to; cell != from;) {
    int back = parent[cell];
    for (int d = 0; d < 4; ++d) {
      if (step(back, d) == cell) letters += walkLetters[d];
    }
    cell = back;
  }
  std::reverse(letters.begin(), letters.end());
  return letters;
}

Solution replayPath(const Puzzle& puzzle, const std::vector<Node>& nodes, int last, long seen) {
  Solution solution;
  solution.statesSeen = seen;
  std::vector<int> chain;
  for (int n = last; nodes[n].parent >= 0; n = nodes[n].parent) chain.push_back(n);
  std::reverse(chain.begin(), chain.end());
  std::vector<int> crates = puzzle.crates;
  int player = puzzle.player;
  for (int n : chain) {
    const Push& push = nodes[n].push;
    int from = crates[push.crate];
    solution.moves += walk(puzzle, crates, player, step(from, push.direction ^ 1));
    solution.moves += pushLetters[push.direction];
    crates[push.crate] = step(from, push.direction);
    player = from;
    solution.pushes.push_back(push);
  }
  return solution;
}

// A crate moved onto each cell around each goal is tried with the contact
// step's own test: corner touch of the goal with the crate grown by one.
void markCountingCells(const World& world, Puzzle& puzzle) {
  int crateBlock = -1;
  for (int i = 0; i < world.blockCount && crateBlock < 0; ++i) {
    if (world.block(i).has(Pushable)) crateBlock = i;
  }
  if (crateBlock < 0) return;
  Block crate = world.block(crateBlock);
  for (int i = 0; i < world.blockCount; ++i) {
    const Block& goal = world.block(i);
    if (goal.has(Pushable) || !goal.has(ActorPass) || !goal.has(BlockPass)) continue;
    int cell = (goal.y / 32) * Columns + goal.x / 32;
    for (int y = row(cell) - 1; y <= row(cell) + 1; ++y) {
      for (int x = column(cell) - 1; x <= column(cell) + 1; ++x) {
        if (x < 0 || x >= Columns || y < 0 || y >= Rows) continue;
        crate.x = static_cast<int16_t>(x * 32);
        crate.y = static_cast<int16_t>(y * 32);
        if (cornerTouch(solidRect(goal), grown(solidRect(crate), 1))) puzzle.counts[y * Columns + x] = 1;
      }
    }
  }
}

}  // namespace

int step(int cell, int direction) {
  int x = column(cell) + dx[direction], y = row(cell) + dy[direction];
  if (x < 0 || x >= Columns || y < 0 || y >= Rows) return -1;
  return y * Columns + x;
}

bool passes(const Puzzle& puzzle, const std::vector<int>& crates) {
  int counted = 0;
  for (int c : crates) counted += puzzle.counts[c];
  return counted == goalCount(puzzle);
}

// Pulled backwards from every counting cell: a crate at `from` reaches
// `to` by a push when the cell behind `from` is free for the player.
std::vector<uint8_t> liveCells(const Puzzle& puzzle) {
  std::vector<uint8_t> live = puzzle.counts;
  std::deque<int> queue;
  for (int cell = 0; cell < Cells; ++cell) {
    if (puzzle.wall[cell]) live[cell] = 0;
    if (live[cell]) queue.push_back(cell);
  }
  while (!queue.empty()) {
    int to = queue.front();
    queue.pop_front();
    for (int d = 0; d < 4; ++d) {
      int from = step(to, d ^ 1);  // the crate came from the opposite side
      if (from < 0 || isWall(puzzle, from) || live[from]) continue;
      int behind = step(from, d ^ 1);
      if (behind < 0 || isWall(puzzle, behind)) continue;
      live[from] = 1;
      queue.push_back(from);
    }
  }
  return live;
}

// Pushes a lone crate needs at least from each cell to one of `targets`.
std::vector<int> pushDistances(const Puzzle& puzzle, const std::vector<uint8_t>& targets) {
  std::vector<int> distance(Cells, -1);
  std::deque<int> queue;
  for (int cell = 0; cell < Cells; ++cell) {
    if (targets[cell] && !puzzle.wall[cell]) {
      distance[cell] = 0;
      queue.push_back(cell);
    }
  }
  while (!queue.empty()) {
    int to = queue.front();
    queue.pop_front();
    for (int d = 0; d < 4; ++d) {
      int from = step(to, d ^ 1);
      if (from < 0 || isWall(puzzle, from) || distance[from] >= 0) continue;
      int behind = step(from, d ^ 1);
      if (behind < 0 || isWall(puzzle, behind)) continue;
      distance[from] = distance[to] + 1;
      queue.push_back(from);
    }
  }
  return distance;
}

// The Hungarian method.
int leastAssignment(const std::vector<std::vector<int>>& cost) {
  const int n = static_cast<int>(cost.size()), m = static_cast<int>(cost[0].size());
  std::vector<int> u(n + 1, 0), v(m + 1, 0), match(m + 1, 0), way(m + 1, 0);
  for (int i = 1; i <= n; ++i) {
    match[0] = i;
    int j0 = 0;
    std::vector<int> least(m + 1, INT32_MAX);
    std::vector<char> used(m + 1, 0);
    do {
      used[j0] = 1;
      int i0 = match[j0], delta = INT32_MAX, j1 = 0;
      for (int j = 1; j <= m; ++j) {
        if (used[j]) continue;
        int current = cost[i0 - 1][j - 1] - u[i0] - v[j];
        if (current < least[j]) {
          least[j] = current;
          way[j] = j0;
        }
        if (least[j] < delta) {
          delta = least[j];
          j1 = j;
        }
      }
      for (int j = 0; j <= m; ++j) {
        if (used[j]) {
          u[match[j]] += delta;
          v[j] -= delta;
        } else {
          least[j] -= delta;
        }
      }
      j0 = j1;
    } while (match[j0] != 0);
    do {
      int j1 = way[j0];
      match[j0] = match[j1];
      j0 = j1;
    } while (j0);
  }
  return -v[0];
}

// The bound on the pushes still needed. Where only the goal squares
// themselves count, every goal needs a crate of its own, and the least
// assignment of crates to goals is the bound; otherwise each crate's way to
// the nearest counting cell.
class Estimate {
 public:
  explicit Estimate(const Puzzle& puzzle) : nearest_(pushDistances(puzzle, puzzle.counts)) {
    exact_ = puzzle.counts == puzzle.goal &&
             static_cast<int>(puzzle.crates.size()) == goalCount(puzzle);
    if (!exact_) return;
    for (int cell = 0; cell < Cells; ++cell) {
      if (!puzzle.goal[cell]) continue;
      std::vector<uint8_t> one(Cells, 0);
      one[cell] = 1;
      perGoal_.push_back(pushDistances(puzzle, one));
    }
  }

  bool hopeless(const std::vector<int>& crates) const {
    for (int c : crates) {
      if (nearest_[c] < 0) return true;
    }
    return false;
  }

  int operator()(const std::vector<int>& crates) const {
    if (!exact_) {
      int sum = 0;
      for (int c : crates) sum += nearest_[c];
      return sum;
    }
    std::vector<std::vector<int>> cost(crates.size(), std::vector<int>(perGoal_.size()));
    for (size_t k = 0; k < crates.size(); ++k) {
      for (size_t g = 0; g < perGoal_.size(); ++g) {
        int d = perGoal_[g][crates[k]];
        cost[k][g] = d < 0 ? Unreachable : d;
      }
    }
    return leastAssignment(cost);
  }

 private:
  std::vector<int> nearest_;
  std::vector<std::vector<int>> perGoal_;
  bool exact_ = false;
};

// A* over positions, cost one per push: the first winning position taken
// from the queue has the fewest pushes. A weight above one trusts the
// estimate more than the pushes made, which finds a win far sooner but no
// longer the shortest; a search that runs out of positions proves the
// puzzle lost at any weight.
std::optional<Solution> solve(const Puzzle& puzzle, long stateLimit, bool* complete, int weight) {
  if (complete) *complete = true;
  const std::vector<uint8_t> live = liveCells(puzzle);
  const std::vector<uint8_t>& counts = puzzle.counts;
  const Estimate estimate(puzzle);
  if (estimate.hopeless(puzzle.crates)) return std::nullopt;
  std::vector<Node> nodes;
  std::vector<int> pushesTo;  // per node
  std::unordered_map<Key, int, KeyHash> seen;  // the fewest pushes found to each
  // (estimate of the total, -pushes so far, node): the deepest of equals first.
  using Entry = std::tuple<int, int, int>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
  std::vector<int> start = reachable(puzzle, occupiedBy(puzzle.crates), puzzle.player);
  nodes.push_back({puzzle.crates, puzzle.player, -1, {}});
  pushesTo.push_back(0);
  seen.emplace(keyOf(puzzle.crates, smallestReached(start)), 0);
  open.emplace(weight * estimate(puzzle.crates), 0, 0);

  while (!open.empty()) {
    const int n = std::get<2>(open.top());
    open.pop();
    if (passes(puzzle, nodes[n].crates)) {
      return replayPath(puzzle, nodes, n, static_cast<long>(seen.size()));
    }
    if (static_cast<long>(seen.size()) > stateLimit) {
      if (complete) *complete = false;
      return std::nullopt;
    }
    const std::vector<int> crates = nodes[n].crates;
    const int pushes = pushesTo[n] + 1;
    std::vector<uint8_t> occupied = occupiedBy(crates);
    std::vector<int> region = reachable(puzzle, occupied, nodes[n].player);
    for (size_t k = 0; k < crates.size(); ++k) {
      for (int d = 0; d < 4; ++d) {
        int behind = step(crates[k], d ^ 1);
        int to = step(crates[k], d);
        if (behind < 0 || region[behind] == -2 || to < 0 || isWall(puzzle, to) || occupied[to] ||
            !live[to]) {
          continue;
        }
        std::vector<int> moved = crates;
        moved[k] = to;
        std::vector<uint8_t> after = occupiedBy(moved);
        if (frozenSquare(puzzle, after, counts, to)) continue;
        int player = crates[k];
        Key key = keyOf(moved, smallestReached(reachable(puzzle, after, player)));
        // A position met again by fewer pushes is taken up again.
        auto [known, fresh] = seen.try_emplace(std::move(key), pushes);
        if (!fresh) {
          if (known->second <= pushes) continue;
          known->second = pushes;
        }
        int h = estimate(moved);
        if (h >= Unreachable) continue;
        nodes.push_back({std::move(moved), player, n, {static_cast<int>(k), d}});
        pushesTo.push_back(pushes);
        open.emplace(pushes + weight * h, -pushes, static_cast<int>(nodes.size()) - 1);
      }
    }
  }
  return std::nullopt;
}

namespace {

// The cell that holds the middle of the actor's body: where it stands in
// play, since its body is narrower than a cell.
int bodyCell(const Actor& actor) {
  const Animation& body = actor.animations[0];
  const int x = actor.x + (body.left + body.right) / 2;
  const int y = actor.y + (body.top + body.bottom) / 2;
  if (x < 0 || y < 0 || x >= Columns * 32 || y >= Rows * 32) return -1;
  return (y / 32) * Columns + x / 32;
}

Extracted extract(const World& world, bool playerByBody) {
  Extracted result;
  Puzzle puzzle;
  auto cellOf = [&](int x, int y, int& cell) {
    if (x % 32 != 0 || y % 32 != 0 || x < 0 || y < 0 || x >= Columns * 32 || y >= Rows * 32) {
      result.error = "something stands off the cells at " + std::to_string(x) + "," +
                     std::to_string(y);
      return false;
    }
    cell = (y / 32) * Columns + x / 32;
    return true;
  };
  if (!world.goalMode) {
    result.error = "the level is not in goal mode";
    return result;
  }
  for (int i = 0; i < world.blockCount; ++i) {
    const Block& block = world.block(i);
    int cell = 0;
    if (!cellOf(block.x, block.y, cell)) return result;
    if (block.has(Pushable)) {
      puzzle.crates.push_back(cell);
    } else if (block.has(ActorPass) && block.has(BlockPass)) {
      puzzle.goal[cell] = 1;
    } else if (!block.has(ActorPass)) {
      puzzle.wall[cell] = 1;
    }
  }
  int players = 0;
  for (int i = 0; i < world.actorCount; ++i) {
    const Actor& actor = world.actor(i);
    if (actor.kind != Player) continue;
    if (playerByBody) {
      puzzle.player = bodyCell(actor);
      if (puzzle.player < 0) {
        result.error = "the player is outside the play area";
        return result;
      }
    } else if (!cellOf(actor.x, actor.y, puzzle.player)) {
      return result;
    }
    ++players;
  }
  if (players != 1) {
    result.error = "the level holds " + std::to_string(players) + " players, not one";
    return result;
  }
  markCountingCells(world, puzzle);
  result.puzzle = std::move(puzzle);
  return result;
}

}  // namespace

Extracted extractPuzzle(const World& world) { return extract(world, false); }

std::optional<std::string> walkTo(const Puzzle& puzzle, int to) {
  if (to < 0 || to >= Cells || puzzle.wall[to]) return std::nullopt;
  const std::vector<uint8_t> occupied = occupiedBy(puzzle.crates);
  if (occupied[to]) return std::nullopt;
  if (reachable(puzzle, occupied, puzzle.player)[to] == -2) return std::nullopt;
  return walk(puzzle, puzzle.crates, puzzle.player, to);
}

Extracted puzzleInPlay(const World& world) { return extract(world, true); }

}  // namespace zandrix::solve
