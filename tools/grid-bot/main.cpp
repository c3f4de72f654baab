// The grid bot: plays one grid board with the game's own rules and writes a
// winning key script for zandrix-headless.
//
//   grid-bot START.json [--nodes N] [--idle-first]
//
// START.json is the state zandrix-headless writes at the moment the script
// begins (`state FILE` as its first line): the board, the step counters and
// the generator. The bot searches move sequences, one move per grid step, by
// a greedy best-first search that prefers fewer infotrons still needed and a
// shorter way to the next one; every candidate is stepped by gridStep itself,
// tick by tick, so falling objects, enemies and explosions behave as in the
// program. On success the script goes to standard output and a summary line
// ("moves N steps N") to standard error; exit status 1 when no win was found.
#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iostream>
#include <queue>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/grid/grid.h"
#include "game/shell/shell.h"
#include "game/world/world.h"
#include "platform/headless/headless_platform.h"

namespace {

using zandrix::GridCells;
using zandrix::GridColumns;
using zandrix::GridRows;
using zandrix::World;

constexpr int TicksPerStep = 6;

enum Action : uint8_t { Idle, Left, Right, Up, Down, Space, ActionCount };

constexpr const char* KeyNames[ActionCount] = {"", "Left", "Right", "Up", "Down", "Space"};

// Everything gridStep reads or writes, kept compact so that many can be held.
struct Snapshot {
  zandrix::GridLevel board{};
  std::array<uint8_t, GridCells> marks{};
  int32_t divider = 0;
  int32_t phase = 0;
  uint8_t toggle = 0;
  uint8_t acted = 0;
  int32_t hitColumn = -1, hitRow = -1;
  int32_t bombColumn = -1, bombRow = -1;
  int32_t bombs = 0;
  uint32_t rng = 0;
  int32_t dead = 0;
  int32_t passed = 0;
};

void loadInto(World& world, const Snapshot& s) {
  world.board = s.board;
  world.cellMarks = s.marks;
  world.gridDivider = s.divider;
  world.gridPhase = s.phase;
  world.gridToggle = s.toggle;
  world.playerActed = s.acted;
  world.hitColumn = s.hitColumn;
  world.hitRow = s.hitRow;
  world.bombColumn = s.bombColumn;
  world.bombRow = s.bombRow;
  world.gridBombs = s.bombs;
  world.rng.state = s.rng;
  world.playerDead = s.dead;
  world.levelPassed = s.passed;
  world.paused = 0;
  world.menuShown = 0;
  world.editorTile = -1;
  world.gridMode = 1;
}

Snapshot takeFrom(const World& world) {
  Snapshot s;
  s.board = world.board;
  s.marks = world.cellMarks;
  s.divider = world.gridDivider;
  s.phase = world.gridPhase;
  s.toggle = world.gridToggle;
  s.acted = world.playerActed;
  s.hitColumn = world.hitColumn;
  s.hitRow = world.hitRow;
  s.bombColumn = world.bombColumn;
  s.bombRow = world.bombRow;
  s.bombs = world.gridBombs;
  s.rng = world.rng.state;
  s.dead = world.playerDead;
  s.passed = world.levelPassed;
  return s;
}

// Holds the action's key for one step's worth of ticks, as the script will.
Snapshot advance(World& world, const Snapshot& from, Action action) {
  loadInto(world, from);
  world.clearKeys();
  if (action == Left) world.keys[zandrix::keyLeft] = 1;
  if (action == Right) world.keys[zandrix::keyRight] = 1;
  if (action == Up) world.keys[zandrix::keyUp] = 1;
  if (action == Down) world.keys[zandrix::keyDown] = 1;
  if (action == Space) world.keys[zandrix::keySpace] = 1;
  for (int tick = 0; tick < TicksPerStep; ++tick) {
    if (world.levelPassed || world.playerDead) break;
    zandrix::gridStep(world);
  }
  return takeFrom(world);
}

int playerCell(const Snapshot& s) {
  for (int i = GridCells - 1; i >= 0; --i) {
    if (s.board[static_cast<size_t>(i)] == 3) return i;
  }
  return -1;
}

// Tiles the player can hope to cross, by what it costs to get through them.
int crossingCost(uint8_t tile, bool exitOpen) {
  switch (tile) {
    case 0: case 2: case 25: case 4: case 20: case 3: return 1;
    case 1: case 8: case 18: return 4;
    case 9: case 10: case 11: case 12: case 13: case 14: case 15: case 16:
    case 21: case 22: case 23: return 1;
    case 7: return exitOpen ? 1 : -1;
    case 254: case 255: return 2;
    default: return -1;
  }
}

// Way length from the player to the nearest target over crossable tiles,
// ignoring the ports' directions and what falls: a guide, not a rule.
int wayToTarget(const Snapshot& s, bool wantExit) {
  const int start = playerCell(s);
  if (start < 0) return 10000;
  const bool exitOpen = s.board[zandrix::InfotronsNeededOffset] == 0;
  std::array<int, GridCells> dist;
  dist.fill(1 << 20);
  // A small bucket queue: costs are at most 4 per cell.
  std::vector<std::vector<int>> buckets(1);
  dist[static_cast<size_t>(start)] = 0;
  buckets[0].push_back(start);
  for (size_t d = 0; d < buckets.size(); ++d) {
    for (size_t k = 0; k < buckets[d].size(); ++k) {
      const int cell = buckets[d][k];
      if (dist[static_cast<size_t>(cell)] != static_cast<int>(d)) continue;
      const uint8_t tile = s.board[static_cast<size_t>(cell)];
      if (cell != start && (wantExit ? tile == 7 : tile == 4)) return static_cast<int>(d);
      const int r = cell / GridColumns, c = cell % GridColumns;
      const int dr[4] = {-1, 1, 0, 0}, dc[4] = {0, 0, -1, 1};
      for (int j = 0; j < 4; ++j) {
        const int nr = r + dr[j], nc = c + dc[j];
        if (nr < 0 || nr >= GridRows || nc < 0 || nc >= GridColumns) continue;
        const int next = nr * GridColumns + nc;
        const int cost = crossingCost(s.board[static_cast<size_t>(next)], exitOpen || wantExit);
        if (cost < 0) continue;
        const int nd = static_cast<int>(d) + cost;
        if (nd < dist[static_cast<size_t>(next)]) {
          dist[static_cast<size_t>(next)] = nd;
          if (buckets.size() <= static_cast<size_t>(nd)) buckets.resize(static_cast<size_t>(nd) + 1);
          buckets[static_cast<size_t>(nd)].push_back(next);
        }
      }
    }
  }
  return 400;
}

int estimate(const Snapshot& s) {
  const int needed = s.board[zandrix::InfotronsNeededOffset];
  if (needed == 0) return wayToTarget(s, true);
  return needed * 30 + wayToTarget(s, false) + 60;
}

uint64_t fingerprint(const Snapshot& s) {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](uint64_t v) {
    h ^= v;
    h *= 1099511628211ull;
  };
  for (int i = 0; i < GridCells; ++i) mix(s.board[static_cast<size_t>(i)]);
  mix(s.board[zandrix::InfotronsNeededOffset]);
  mix(s.board[zandrix::GravityOffset]);
  for (int i = 0; i < GridCells; ++i) {
    if (s.marks[static_cast<size_t>(i)]) mix(static_cast<uint64_t>(i) + 7000);
  }
  mix(static_cast<uint64_t>(s.phase % 3));
  mix(s.toggle);
  mix(static_cast<uint64_t>(s.bombColumn + 100 * s.bombRow + 10000 * s.bombs));
  mix(static_cast<uint64_t>(s.hitColumn + 100 * s.hitRow + 5000));
  return h;
}

struct Node {
  Snapshot state;
  int parent;
  Action action;
  int depth;
};

struct Candidate {
  int priority;
  int node;
  bool operator<(const Candidate& other) const {
    if (priority != other.priority) return priority > other.priority;
    return node > other.node;
  }
};

std::vector<Action> pathTo(const std::vector<Node>& nodes, int index) {
  std::vector<Action> path;
  while (nodes[static_cast<size_t>(index)].parent >= 0) {
    path.push_back(nodes[static_cast<size_t>(index)].action);
    index = nodes[static_cast<size_t>(index)].parent;
  }
  std::reverse(path.begin(), path.end());
  return path;
}

bool search(World& world, const Snapshot& start, size_t nodeLimit, std::vector<Action>& plan) {
  std::vector<Node> nodes;
  nodes.reserve(std::min<size_t>(nodeLimit, 1u << 16));
  nodes.push_back({start, -1, Idle, 0});
  std::priority_queue<Candidate> open;
  open.push({estimate(start) * 4, 0});
  std::unordered_set<uint64_t> seen{fingerprint(start)};
  while (!open.empty() && nodes.size() < nodeLimit) {
    const int index = open.top().node;
    open.pop();
    for (int a = 0; a < ActionCount; ++a) {
      const Node& here = nodes[static_cast<size_t>(index)];
      const auto action = static_cast<Action>(a);
      if (action == Space && here.state.bombs == 0 && here.state.bombColumn < 0) continue;
      Snapshot next = advance(world, here.state, action);
      if (next.dead) continue;
      const int depth = here.depth + 1;
      if (next.passed) {
        nodes.push_back({next, index, action, depth});
        plan = pathTo(nodes, static_cast<int>(nodes.size()) - 1);
        return true;
      }
      if (!seen.insert(fingerprint(next)).second) continue;
      const int priority = estimate(next) * 4 + depth;
      nodes.push_back({std::move(next), index, action, depth});
      open.push({priority, static_cast<int>(nodes.size()) - 1});
    }
  }
  return false;
}

std::vector<uint8_t> hexBytes(const std::string& text) {
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i + 1 < text.size(); i += 2) {
    unsigned value = 0;
    std::from_chars(text.data() + i, text.data() + i + 2, value, 16);
    bytes.push_back(static_cast<uint8_t>(value));
  }
  return bytes;
}

bool readStart(const std::string& file, Snapshot& s) {
  std::ifstream in(file);
  if (!in) return false;
  nlohmann::json state = nlohmann::json::parse(in, nullptr, false);
  if (state.is_discarded()) return false;
  const std::vector<uint8_t> board = hexBytes(state.value("board", std::string()));
  if (board.size() != s.board.size()) return false;
  std::copy(board.begin(), board.end(), s.board.begin());
  s.divider = state.value("gridDivider", 0);
  s.phase = state.value("gridPhase", 0);
  s.toggle = state.value("gridToggle", uint8_t{0});
  s.acted = state.value("playerActed", uint8_t{0});
  s.hitColumn = state.value("hitColumn", -1);
  s.hitRow = state.value("hitRow", -1);
  s.bombColumn = state.value("bombColumn", -1);
  s.bombRow = state.value("bombRow", -1);
  s.bombs = state.value("gridBombs", 0);
  s.rng = state.value("rng", uint32_t{0});
  return true;
}

// Runs of the same action become one held key.
std::string scriptFor(const std::vector<Action>& plan) {
  std::ostringstream out;
  for (size_t i = 0; i < plan.size();) {
    size_t j = i;
    while (j < plan.size() && plan[j] == plan[i]) ++j;
    const size_t ticks = (j - i) * TicksPerStep;
    if (plan[i] == Idle) {
      out << "wait " << ticks << '\n';
    } else {
      out << "down " << KeyNames[plan[i]] << "\nwait " << ticks << "\nup " << KeyNames[plan[i]]
          << '\n';
    }
    i = j;
  }
  return out.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: grid-bot START.json [--nodes N]\n";
    return 2;
  }
  size_t nodeLimit = 150000;
  for (int i = 2; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--nodes") == 0) nodeLimit = std::stoul(argv[i + 1]);
  }
  Snapshot start;
  if (!readStart(argv[1], start)) {
    std::cerr << "grid-bot: cannot read the start state '" << argv[1] << "'\n";
    return 2;
  }
  std::ostringstream quiet;
  platform::headless::HeadlessPlatform layer({}, std::nullopt, quiet);
  platform::setCurrent(&layer);
  static World world;
  std::vector<Action> plan;
  const bool won = search(world, start, nodeLimit, plan);
  platform::setCurrent(nullptr);
  if (!won) {
    std::cerr << "no win found\n";
    return 1;
  }
  const auto moves = std::count_if(plan.begin(), plan.end(), [](Action a) { return a != Idle; });
  std::cout << scriptFor(plan);
  std::cerr << "moves " << moves << " steps " << plan.size() << '\n';
  return 0;
}
