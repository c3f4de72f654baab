// The player's turn: the gravity drop, the bomb action and one move in the
// direction of the first arrow key held.
#include <optional>

#include "game/grid/grid_local.h"

namespace zandrix {

using grid::cellAt;

namespace {

enum class Direction { Left, Right, Up, Down };

struct Position {
  int row = 0;
  int column = 0;
  bool operator==(const Position&) const = default;
};

Position neighbour(Position from, Direction direction, int distance = 1) {
  switch (direction) {
    case Direction::Left:
      return {from.row, from.column - distance};
    case Direction::Right:
      return {from.row, from.column + distance};
    case Direction::Up:
      return {from.row - distance, from.column};
    case Direction::Down:
      return {from.row + distance, from.column};
  }
  return from;
}

bool onBoard(Position at) { return grid::onBoard(at.row, at.column); }

uint8_t& tileAt(World& world, Position at) { return cellAt(world, at.row, at.column); }

bool isPortFor(uint8_t tile, Direction direction) {
  if (tile == PortCross) return true;
  switch (direction) {
    case Direction::Right:
      return tile == PortRight || tile == GravityPortRight || tile == PortHorizontal;
    case Direction::Left:
      return tile == PortLeft || tile == GravityPortLeft || tile == PortHorizontal;
    case Direction::Up:
      return tile == PortUp || tile == GravityPortUp || tile == PortVertical;
    case Direction::Down:
      return tile == PortDown || tile == GravityPortDown || tile == PortVertical;
  }
  return false;
}

bool isGravityPort(uint8_t tile) { return tile >= GravityPortRight && tile <= GravityPortUp; }

bool isHorizontal(Direction direction) {
  return direction == Direction::Left || direction == Direction::Right;
}

bool anyArrowHeld(const World& world) {
  return world.keys[keyLeft] || world.keys[keyRight] || world.keys[keyUp] || world.keys[keyDown];
}

// Left before Right before Up before Down.
std::optional<Direction> firstArrowHeld(const World& world) {
  if (world.keys[keyLeft]) return Direction::Left;
  if (world.keys[keyRight]) return Direction::Right;
  if (world.keys[keyUp]) return Direction::Up;
  if (world.keys[keyDown]) return Direction::Down;
  return std::nullopt;
}

// What a move did: the turn's position P for the hit test, and for a move to
// the right how far on the scan goes on, so that neither the player nor a
// pushed object acts twice (0 leaves the scan where it was).
struct MoveResult {
  StepEnd end = StepEnd::Continue;
  Position player;
  int scanSkip = 0;
};

constexpr int SkipAfterWalk = 2;
constexpr int SkipAfterPush = 3;

void movePlayer(World& world, Position from, Position to) {
  tileAt(world, to) = PlayerTile;
  tileAt(world, from) = Empty;
}

void setOffRemoteCharges(World& world) {
  for (int index = 0; index < GridCells; ++index) {
    if (world.board[static_cast<size_t>(index)] == RemoteCharge) {
      world.board[static_cast<size_t>(index)] = Blast;
    }
  }
}

MoveResult blocked(Position from) { return {StepEnd::Continue, from, 0}; }

void noteAt(World& world, EventKind kind, Position at) { grid::noteAt(world, kind, at.row, at.column); }

MoveResult reachExit(World& world, Position from, Position exit) {
  noteAt(world, EventKind::ExitReached, exit);
  return {levelIsPassed(world), from, 0};
}

// Pushing a ball or a charge: the object goes to the far cell F, the player
// follows into T. Marks stay with their cells, so a pushed armed charge is
// disarmed.
MoveResult push(World& world, Position from, Position target, Position far) {
  if (!onBoard(far) || tileAt(world, far) != Empty) return blocked(from);
  tileAt(world, far) = tileAt(world, target);
  movePlayer(world, from, target);
  noteAt(world, EventKind::BlockPushed, far);
  return {StepEnd::Continue, target, SkipAfterPush};
}

// The player comes out on the far side of the port; P is the port's cell.
MoveResult passPort(World& world, Position from, Position target, Position far) {
  if (!onBoard(far)) return blocked(from);
  const uint8_t farTile = tileAt(world, far);
  if (farTile != Empty && farTile != Soil) return blocked(from);
  if (isGravityPort(tileAt(world, target))) world.board[GravityOffset] = 0;
  movePlayer(world, from, far);
  noteAt(world, EventKind::PortPassed, target);
  return {StepEnd::Continue, target, SkipAfterPush};
}

// The cheat: any tile is replaced, nothing collected or triggered; only the
// exit still passes the level, whatever the infotron count.
MoveResult moveWithoutClip(World& world, Position from, Position target) {
  if (tileAt(world, target) == ExitDoor) return reachExit(world, from, target);
  movePlayer(world, from, target);
  return {StepEnd::Continue, target, SkipAfterWalk};
}

MoveResult moveByTile(World& world, Position from, Direction direction) {
  const Position target = neighbour(from, direction);
  const Position far = neighbour(from, direction, 2);
  const uint8_t tile = tileAt(world, target);
  switch (tile) {
    case Empty:
    case Soil:
    case StripedSoil:
      movePlayer(world, from, target);
      return {StepEnd::Continue, target, SkipAfterWalk};
    case Infotron:
      noteAt(world, EventKind::InfotronCollected, target);
      grid::countInfotronDown(world);
      movePlayer(world, from, target);
      return {StepEnd::Continue, target, SkipAfterWalk};
    case Ball:
      if (!isHorizontal(direction)) return blocked(from);
      return push(world, from, target, far);
    case DropCharge:
    case RemoteCharge:
      return push(world, from, target, far);
    case BombItem:
      tileAt(world, target) = Empty;
      if (world.gridBombs < MaxGridBombs) ++world.gridBombs;
      noteAt(world, EventKind::BombPickup, target);
      return {StepEnd::Continue, target, SkipAfterWalk};
    case Detonator:
      setOffRemoteCharges(world);
      return blocked(from);
    case ExitDoor:
      if (world.infotronsNeeded() != 0) return blocked(from);
      return reachExit(world, from, target);
    default:
      if (isPortFor(tile, direction)) return passPort(world, from, target, far);
      return blocked(from);
  }
}

MoveResult moveAttempt(World& world, Position from, Direction direction) {
  if (!onBoard(neighbour(from, direction))) return blocked(from);
  if (world.cheats.playerNoClip) return moveWithoutClip(world, from, neighbour(from, direction));
  return moveByTile(world, from, direction);
}

// The player drops into an empty cell below while no arrow is held; the
// turn's position stays the cell it fell from.
void gravityFall(World& world, Position at) {
  if (anyArrowHeld(world) || world.board[GravityOffset] == 0) return;
  if (world.cheats.playerNoGravity || at.row >= GridRows - 1) return;
  const Position below = neighbour(at, Direction::Down);
  if (tileAt(world, below) == Empty) movePlayer(world, at, below);
}

bool bombPlaced(const World& world) { return world.bombColumn >= 0 && world.bombRow >= 0; }

void placeBomb(World& world, Position at) {
  world.bombColumn = at.column;
  world.bombRow = at.row;
  noteAt(world, EventKind::BombSet, at);
}

// Space sets off a placed bomb once the player has left its cell, or else
// places one at P. A bomb cell off the board (it outlives levels) is dropped
// without touching any cell.
void bombAction(World& world, Position player) {
  if (bombPlaced(world)) {
    const Position bomb{world.bombRow, world.bombColumn};
    if (bomb == player) return;
    if (onBoard(bomb)) tileAt(world, bomb) = Blast;
    world.bombColumn = -1;
    world.bombRow = -1;
    return;
  }
  if (world.gridBombs > 0) {
    --world.gridBombs;
    placeBomb(world, player);
  } else if (world.cheats.noLimitBomb) {
    placeBomb(world, player);
  }
}

// A player still in the cell an object has just arrived above dies.
StepEnd endOfTurn(World& world, Position player) {
  world.playerActed = 1;
  if (!world.cheats.playerNoDead && player.column == world.hitColumn &&
      player.row == world.hitRow) {
    return playerDies(world);
  }
  world.hitColumn = -1;
  world.hitRow = -1;
  return StepEnd::Continue;
}

}  // namespace

StepEnd playerTurn(World& world, int row, int column, int& nextColumn) {
  if (!grid::onBoard(row, column)) return StepEnd::Continue;
  const Position start{row, column};
  Position player = start;
  gravityFall(world, start);
  if (world.keys[keySpace]) {
    bombAction(world, player);
  } else if (const std::optional<Direction> direction = firstArrowHeld(world)) {
    const MoveResult move = moveAttempt(world, start, *direction);
    if (move.end != StepEnd::Continue) return move.end;
    player = move.player;
    if (*direction == Direction::Right && move.scanSkip > 0) nextColumn = column + move.scanSkip;
  }
  return endOfTurn(world, player);
}

}  // namespace zandrix
