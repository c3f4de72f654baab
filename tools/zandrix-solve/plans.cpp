/*
 * Drives a Replay from two kinds of plan: the letter string the push search returns, and a route
 * written as text. playMoves keeps its own model of player and crates, joins equal directions into
 * runs and holds a key until the world shows the pixel position the model predicts. playRoute
 * splits text into words and hands each line to playRouteLine, which turns one command into one
 * call on the Replay. Both stop as soon as the level is passed, and bad input or an unreached
 * condition surfaces as a ReplayError.
 */
#include "tools/zandrix-solve/plans.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace zandrix::solve {
namespace {

constexpr int CellSize = 32;
// Ticks a route line may spend on its condition before the Replay throws.
constexpr int RouteLimit = 4000;

// The index is the direction number that step() and Push use, 0 to 3; it is not range-checked.
Key directionKey(int direction) {
  static const Key keys[] = {Key::Left, Key::Right, Key::Up, Key::Down};
  return keys[direction];
}

// Case is folded, so a walk 'r' and a push 'R' give the same direction. Whatever is not l, r or u
// counts as down. The cast matters because tolower is undefined for negative char values.
int directionOf(char letter) {
  switch (std::tolower(static_cast<unsigned char>(letter))) {
    case 'l': return 0;
    case 'r': return 1;
    case 'u': return 2;
    default: return 3;
  }
}

bool horizontal(int direction) { return direction < 2; }
// Cell 47 lies in column 7 of row 2, so its top left pixel is 224,64.
int pixelX(int cell) { return (cell % Columns) * CellSize; }
int pixelY(int cell) { return (cell / Columns) * CellSize; }

// The block index of every crate, in the order the push search numbers them.
std::vector<int> crateBlocks(const World& world) {
  // extractPuzzle also walks the blocks upward and keeps the Pushable ones, so entry k here and
  // Puzzle::crates[k] mean the same crate. Changing either order would make playMoves watch the
  // wrong block.
  std::vector<int> blocks;
  for (int i = 0; i < world.blockCount; ++i) {
    if (world.block(i).has(Pushable)) blocks.push_back(i);
  }
  return blocks;
}

// Falls back to actor 0 when no actor is a Player, where Replay::player throws instead.
const Actor& firstPlayer(const World& world) {
  for (int i = 0; i < world.actorCount; ++i) {
    if (world.actor(i).kind == Player) return world.actor(i);
  }
  return world.actor(0);
}

// A route's position: "5" is cell 5, "5+6" six pixels past it, "5-6" before.
int routePosition(const std::string& word, int line) {
  // The search skips the first character, so a leading minus belongs to the cell number. "5-6"
  // splits at index 1 and gives 5 * 32 - 6 = 154; "5+6" gives 166.
  size_t sign = word.find_first_of("+-", 1);
  auto number = [&](const std::string& text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up, which rejects "5x"; an empty part, as after the sign in
    // "5+", fails as well.
    if (error != std::errc() || end != text.data() + text.size()) {
      throw ReplayError("route line " + std::to_string(line) + ": '" + word + "' is no position");
    }
    return value;
  };
  if (sign == std::string::npos) return number(word) * CellSize;
  int pixels = number(word.substr(sign + 1));
  return number(word.substr(0, sign)) * CellSize + (word[sign] == '+' ? pixels : -pixels);
}

int routeCount(const std::string& word, int line) {
  int value = 0;
  auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc() || end != word.data() + word.size() || value < 0) {
    throw ReplayError("route line " + std::to_string(line) + ": '" + word + "' is no count");
  }
  return value;
}

Key keyNamed(const std::string& name, int line) {
  for (Key key : {Key::Left, Key::Right, Key::Up, Key::Down, Key::Space, Key::Enter}) {
    if (name == keyName(key)) return key;
  }
  throw ReplayError("route line " + std::to_string(line) + ": no key '" + name + "'");
}

// The caller must pass at least one word, since words[0] is read unchecked.
void playRouteLine(Replay& replay, const std::vector<std::string>& words, int line) {
  const std::string what = "route line " + std::to_string(line);
  // `count` includes the command word itself, hence the one less in the message.
  auto need = [&](size_t count) {
    if (words.size() != count) throw ReplayError(what + ": '" + words[0] + "' takes " +
                                                 std::to_string(count - 1) + " values");
  };
  const std::string& command = words[0];
  static const std::vector<std::string> moves = {"left", "right", "up", "down"};
  auto move = std::find(moves.begin(), moves.end(), command);
  if (move != moves.end()) {
    need(2);
    // The position in `moves` doubles as the direction number, so that list must keep the order of
    // directionKey.
    int direction = static_cast<int>(move - moves.begin());
    int target = routePosition(words[1], line);
    replay.hold(directionKey(direction), [&](const World& world) {
      const Actor& player = firstPlayer(world);
      // The match is to the exact pixel, and a player who merely falls through the target does not
      // count as having arrived.
      return (horizontal(direction) ? player.x : player.y) == target && !player.falling;
    }, RouteLimit, what);
  } else if (command == "hold") {
    need(3);
    replay.holdFor(keyNamed(words[1], line), routeCount(words[2], line));
  } else if (command == "fire") {
    // Only a player walking sideways fires: the step and the shot share a tick.
    need(2);
    if (words[1] != "left" && words[1] != "right") throw ReplayError(what + ": fire left or right");
    replay.holdTogether(words[1] == "left" ? Key::Left : Key::Right, Key::Enter);
  } else if (command == "bomb") {
    need(1);
    replay.holdFor(Key::Space, 1);
  } else if (command == "wait") {
    need(2);
    replay.wait(routeCount(words[1], line));
  } else if (command == "clear") {
    need(2);
    // The bound is inclusive: with 3 cells a live monster 96 pixels away still blocks and one at
    // 97 does not. Height plays no part.
    const int reach = routeCount(words[1], line) * CellSize;
    replay.waitUntil([reach](const World& world) {
      const Actor& player = firstPlayer(world);
      for (int i = 0; i < world.actorCount; ++i) {
        const Actor& monster = world.actor(i);
        if (monster.kind == Monster && monster.health > 0 && std::abs(monster.x - player.x) <= reach) {
          return false;
        }
      }
      return true;
    }, RouteLimit, what);
  } else if (command == "land") {
    need(1);
    replay.waitUntil([](const World& world) { return !firstPlayer(world).falling; }, RouteLimit,
                     what);
  } else {
    throw ReplayError(what + ": unknown command '" + command + "'");
  }
}

}  // namespace

void playMoves(Replay& replay, const Puzzle& puzzle, const std::string& moves) {
  // A working copy: the model below moves these crates on by whole cells, while the world moves by
  // ticks.
  std::vector<int> crates = puzzle.crates;
  std::vector<int> blocks = crateBlocks(replay.world());
  int player = puzzle.player;
  size_t i = 0;
  while (i < moves.size() && !replay.passed()) {
    int direction = directionOf(moves[i]);
    size_t end = i;
    int pushed = -1;
    // Plays the whole run on the model first. With the player on 41, a crate on 43 and "rRR", the
    // player ends on 44 and the crate on 45, so the crate's arrival on 45 is what the key is held
    // for.
    while (end < moves.size() && directionOf(moves[end]) == direction) {
      int next = step(player, direction);
      auto crate = std::find(crates.begin(), crates.end(), next);
      if (crate != crates.end()) {
        *crate = step(next, direction);
        pushed = static_cast<int>(crate - crates.begin());
      } else {
        pushed = -1;
      }
      player = next;
      ++end;
    }
    const int run = static_cast<int>(end - i);
    const int target = pushed >= 0 ? crates[pushed] : player;
    const int targetX = pixelX(target), targetY = pixelY(target);
    const int block = pushed >= 0 ? blocks[pushed] : -1;
    // A crate is compared on both axes, the player only along the run. The limit is one tick per
    // pixel of the run plus two cells' worth: 160 ticks for three letters. The label counts
    // letters from 1.
    replay.hold(directionKey(direction), [&](const World& world) {
      if (block >= 0) return world.block(block).x == targetX && world.block(block).y == targetY;
      const Actor& p = firstPlayer(world);
      return horizontal(direction) ? p.x == targetX : p.y == targetY;
    }, run * CellSize + 2 * CellSize, "move " + std::to_string(i + 1));
    i = end;
  }
  // The goal check counts crates in the block pass, before the last push of
  // a tick has moved them: the win shows one tick after the crate arrives.
  if (!replay.passed()) replay.wait(2);
}

void playRoute(Replay& replay, const std::string& route) {
  std::istringstream in(route);
  std::string text;
  int line = 0;
  while (std::getline(in, text) && !replay.passed()) {
    // Blank and comment lines are counted too, so the number in an error matches the text.
    ++line;
    std::istringstream words(text);
    std::vector<std::string> list;
    for (std::string word; words >> word;) {
      // Only a line whose first word begins with '#' is skipped; further along, such a word is
      // kept and counts as a value of the command.
      if (list.empty() && word[0] == '#') break;
      list.push_back(word);
    }
    if (!list.empty()) playRouteLine(replay, list, line);
  }
}

}  // namespace zandrix::solve
