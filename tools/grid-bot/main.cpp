// The grid bot: plays one grid board with the game's own rules and writes a
// winning key script for zandrix-headless.
//
//   grid-bot START.json [--nodes N] [--wall CODE,CODE...]
//
// START.json is the state zandrix-headless writes at the moment the script
// begins (`state FILE` as its first line): the board, the step counters and
// the generator. The bot searches move sequences, one move per grid step,
// leg by leg: each leg is a best-first search (at most N states, 20000 by
// default) for the next step forward (an infotron, a bomb, a wall blown
// away, the exit), preferring a shorter way to the nearest target; a leg
// that finds none sends the search back one leg. Every candidate is stepped
// by gridStep itself, tick by tick, so falling objects, enemies and
// explosions behave as in the program. On success the script goes to standard output and a summary line
// ("moves N steps N legs N close N") to standard error: the key presses' steps,
// all steps, the legs the win is made of and the steps in which an enemy is
// within two cells of the player; exit status 1 when no win was found.
//
// --wall turns every tile of the given codes into solid wall before anything
// else, to show that a record needs them (a gravity port, say). Before the
// search the bot asks whether a win is possible at all: it spreads from the
// player over every tile that is not solid (through ports in any direction,
// through breakable wall only when the board has bombs or charges) and
// counts the infotrons it meets, nine for an orb enemy. When the exit is not
// met, or too few infotrons, no play can win; the bot says so ("no way to
// the exit" or "too few infotrons within reach") and exits with status 3.
#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdlib>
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
#include "game/world/world.h"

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
  std::array<uint8_t, GridCells / 8> marks{};  // one bit a cell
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
  for (int i = 0; i < GridCells; ++i) {
    world.cellMarks[static_cast<size_t>(i)] = (s.marks[static_cast<size_t>(i / 8)] >> (i % 8)) & 1;
  }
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
  for (int i = 0; i < GridCells; ++i) {
    if (world.cellMarks[static_cast<size_t>(i)]) {
      s.marks[static_cast<size_t>(i / 8)] = static_cast<uint8_t>(s.marks[static_cast<size_t>(i / 8)] | (1u << (i % 8)));
    }
  }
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

// Whether the board holds a way to blow walls away: bombs or charges.
bool blastable = false;

// Tiles the player can hope to cross, by what it costs to get through them.
int crossingCost(uint8_t tile, bool exitOpen) {
  switch (tile) {
    case 5: return blastable ? 12 : -1;
    case 0: case 2: case 25: case 4: case 20: case 3: return 1;
    case 1: case 8: case 18: return 4;
    case 7: return exitOpen ? 1 : -1;
    case 254: case 255: return 2;
    default: return -1;
  }
}

// Whether a port tile lets the player through in direction j (0 up, 1 down,
// 2 left, 3 right); false for every tile that is no port.
bool portPasses(uint8_t tile, int j) {
  switch (tile) {
    case 9: case 13: return j == 3;
    case 10: case 14: return j == 1;
    case 11: case 15: return j == 2;
    case 12: case 16: return j == 0;
    case 21: return j <= 1;
    case 22: return j >= 2;
    case 23: return true;
    default: return false;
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
        int next = nr * GridColumns + nc;
        int cost = crossingCost(s.board[static_cast<size_t>(next)], exitOpen || wantExit);
        if (portPasses(s.board[static_cast<size_t>(next)], j)) {
          const int fr = nr + dr[j], fc = nc + dc[j];
          if (fr < 0 || fr >= GridRows || fc < 0 || fc >= GridColumns) continue;
          const uint8_t far = s.board[static_cast<size_t>(fr * GridColumns + fc)];
          if (far != 0 && far != 2) continue;
          next = fr * GridColumns + fc;
          cost = 2;
        }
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

// The loosest reading of the board: which cells the player could ever come to.
// Solid walls and the border stop it; everything else might be eaten, pushed,
// blown away or waited out. A board this says no to cannot be won.
enum class Reach { Possible, NoExit, TooFewInfotrons };

Reach reachability(const Snapshot& s) {
  const int start = playerCell(s);
  if (start < 0) return Reach::NoExit;
  auto blocks = [](uint8_t tile) {
    if (tile == 6 || (tile >= 26 && tile <= 32)) return true;
    return (tile == 5 || (tile >= 33 && tile <= 252)) && !blastable;
  };
  std::vector<uint8_t> seen(GridCells, 0);
  std::vector<int> queue{start};
  seen[static_cast<size_t>(start)] = 1;
  bool exit = false;
  int infotrons = 0;
  for (size_t k = 0; k < queue.size(); ++k) {
    const int cell = queue[k];
    const uint8_t tile = s.board[static_cast<size_t>(cell)];
    exit = exit || tile == 7;
    infotrons += tile == 4 ? 1 : tile == 24 ? 9 : 0;
    const int r = cell / GridColumns, c = cell % GridColumns;
    const int dr[4] = {-1, 1, 0, 0}, dc[4] = {0, 0, -1, 1};
    for (int j = 0; j < 4; ++j) {
      const int nr = r + dr[j], nc = c + dc[j];
      if (nr < 0 || nr >= GridRows || nc < 0 || nc >= GridColumns) continue;
      const int next = nr * GridColumns + nc;
      if (seen[static_cast<size_t>(next)] || blocks(s.board[static_cast<size_t>(next)])) continue;
      seen[static_cast<size_t>(next)] = 1;
      queue.push_back(next);
    }
  }
  if (!exit) return Reach::NoExit;
  return infotrons < s.board[zandrix::InfotronsNeededOffset] ? Reach::TooFewInfotrons
                                                             : Reach::Possible;
}

// Every tile of the listed codes ("13,14") becomes solid wall.
bool wallUp(Snapshot& s, const std::string& codes) {
  std::istringstream in(codes);
  std::string word;
  while (std::getline(in, word, ',')) {
    int code = -1;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), code);
    if (error != std::errc() || end != word.data() + word.size() || code < 0 || code > 255) {
      return false;
    }
    std::replace(s.board.begin(), s.board.begin() + GridCells, static_cast<uint8_t>(code),
                 uint8_t{26});
  }
  return true;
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
  // Eaten and uneaten soil count as the same: the search then stays small in
  // open soil, and the replay is checked in the program anyway.
  for (int i = 0; i < GridCells; ++i) {
    const uint8_t tile = s.board[static_cast<size_t>(i)];
    mix(tile == 2 || tile == 25 ? 0 : tile);
  }
  mix(s.board[zandrix::InfotronsNeededOffset]);
  mix(s.board[zandrix::GravityOffset]);
  for (uint8_t bits : s.marks) mix(bits);
  mix(static_cast<uint64_t>(s.phase % 3));
  mix(s.toggle);
  mix(static_cast<uint64_t>(s.passed));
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

int neededOf(const Snapshot& s) { return s.board[zandrix::InfotronsNeededOffset]; }

int wallsOf(const Snapshot& s) {
  return static_cast<int>(std::count(s.board.begin(), s.board.begin() + GridCells, uint8_t{5}));
}

// A leg ends with a step forward: an infotron fewer needed, a bomb picked up
// or a wall blown away (bombs and charges open the way to what is needed).
bool madeProgress(const Snapshot& before, const Snapshot& after) {
  return after.passed || neededOf(after) < neededOf(before) || after.bombs > before.bombs ||
         (blastable && wallsOf(after) < wallsOf(before));
}

// One leg of the way: the shortest found sequence from `from` to a state with
// fewer infotrons needed, or to the passed level. States in `banned` are
// dead ends found earlier and are not taken again.
bool searchLeg(World& world, const Snapshot& from, size_t nodeLimit,
               const std::unordered_set<uint64_t>& banned, std::vector<Action>& leg,
               Snapshot& reached) {
  std::vector<Node> nodes;
  nodes.push_back({from, -1, Idle, 0});
  std::priority_queue<Candidate> open;
  open.push({estimate(from) * 2, 0});
  std::unordered_set<uint64_t> seen{fingerprint(from)};
  while (!open.empty() && nodes.size() < nodeLimit) {
    const int index = open.top().node;
    open.pop();
    for (int a = 0; a < ActionCount; ++a) {
      const Node& here = nodes[static_cast<size_t>(index)];
      const auto action = static_cast<Action>(a);
      if (action == Space && here.state.bombs == 0 && here.state.bombColumn < 0) continue;
      Snapshot next = advance(world, here.state, action);
      if (next.dead) continue;
      const uint64_t print = fingerprint(next);
      if (!seen.insert(print).second) continue;
      const int depth = here.depth + 1;
      const bool done = madeProgress(from, next);
      if (done && banned.count(print) == 0) {
        nodes.push_back({next, index, action, depth});
        leg = pathTo(nodes, static_cast<int>(nodes.size()) - 1);
        reached = std::move(next);
        return true;
      }
      const int priority = estimate(next) * 2 + depth;
      nodes.push_back({std::move(next), index, action, depth});
      open.push({priority, static_cast<int>(nodes.size()) - 1});
    }
  }
  return false;
}

// Leg after leg, each to the next infotron; a leg that finds no way on sends
// the search back one leg, which then must end somewhere else.
bool search(World& world, const Snapshot& start, size_t nodeLimit, std::vector<Action>& plan,
            size_t& legCount) {
  struct Leg {
    Snapshot state;
    std::vector<Action> actions;
  };
  std::vector<Leg> legs{{start, {}}};
  std::unordered_set<uint64_t> banned;
  int retreats = 0;
  while (!legs.empty() && retreats < 40) {
    std::vector<Action> actions;
    Snapshot reached;
    if (searchLeg(world, legs.back().state, nodeLimit, banned, actions, reached)) {
      const bool passed = reached.passed != 0;
      if (std::getenv("GRID_BOT_TRACE")) {
        std::cerr << "leg " << legs.size() << ": " << actions.size() << " steps to cell "
                  << playerCell(reached) << ", " << neededOf(reached) << " needed\n";
      }
      legs.push_back({std::move(reached), std::move(actions)});
      if (passed) {
        legCount = legs.size() - 1;
        for (const Leg& leg : legs) plan.insert(plan.end(), leg.actions.begin(), leg.actions.end());
        return true;
      }
    } else {
      if (std::getenv("GRID_BOT_TRACE")) std::cerr << "retreat from leg " << legs.size() << '\n';
      banned.insert(fingerprint(legs.back().state));
      legs.pop_back();
      ++retreats;
    }
  }
  std::cerr << "no way on after " << retreats << " retreats\n";
  return false;
}

// Whether an enemy stands within two cells of the player, wall or not between.
bool enemyClose(const Snapshot& s) {
  const int player = playerCell(s);
  if (player < 0) return false;
  const int pr = player / GridColumns, pc = player % GridColumns;
  for (int r = std::max(0, pr - 2); r <= std::min(GridRows - 1, pr + 2); ++r) {
    for (int c = std::max(0, pc - 2); c <= std::min(GridColumns - 1, pc + 2); ++c) {
      const uint8_t tile = s.board[static_cast<size_t>(r * GridColumns + c)];
      if (tile == zandrix::StarEnemy || tile == zandrix::OrbEnemy) return true;
    }
  }
  return false;
}

// The steps of a plan in which an enemy is close: how much of the win is
// played beside danger.
int closeSteps(World& world, const Snapshot& start, const std::vector<Action>& plan) {
  Snapshot state = start;
  int close = 0;
  for (const Action action : plan) {
    state = advance(world, state, action);
    close += enemyClose(state) ? 1 : 0;
  }
  return close;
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
    std::cerr << "usage: grid-bot START.json [--nodes N] [--wall CODE,CODE...]\n";
    return 2;
  }
  size_t nodeLimit = 20000;
  std::string walled;
  for (int i = 2; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--nodes") == 0) nodeLimit = std::stoul(argv[i + 1]);
    if (std::strcmp(argv[i], "--wall") == 0) walled = argv[i + 1];
  }
  Snapshot start;
  if (!readStart(argv[1], start)) {
    std::cerr << "grid-bot: cannot read the start state '" << argv[1] << "'\n";
    return 2;
  }
  if (!walled.empty() && !wallUp(start, walled)) {
    std::cerr << "grid-bot: --wall wants tile codes 0..255 parted by commas, not '" << walled
              << "'\n";
    return 2;
  }
  blastable = std::any_of(start.board.begin(), start.board.begin() + GridCells,
                          [](uint8_t t) { return t == 8 || t == 18 || t == 20; });
  if (const Reach reach = reachability(start); reach != Reach::Possible) {
    std::cerr << (reach == Reach::NoExit ? "no way to the exit\n"
                                         : "too few infotrons within reach\n");
    return 3;
  }
  static World world;
  std::vector<Action> plan;
  size_t legs = 0;
  const bool won = search(world, start, nodeLimit, plan, legs);
  if (!won) {
    std::cerr << "no win found\n";
    return 1;
  }
  const auto moves = std::count_if(plan.begin(), plan.end(), [](Action a) { return a != Idle; });
  std::cout << scriptFor(plan);
  std::cerr << "moves " << moves << " steps " << plan.size() << " legs " << legs << " close "
            << closeSteps(world, start, plan) << '\n';
  return 0;
}
