// Falling and rolling objects: balls, infotrons and drop charges move one
// cell per full step under gravity.
#include "game/grid/grid_local.h"

namespace zandrix {

using grid::cellAt;

namespace {

constexpr int BottomRow = GridRows - 1;
constexpr int LastColumn = GridColumns - 1;

// Balls and infotrons come to rest on these; they roll off every other
// nonzero code.
bool supportsFallingObject(uint8_t tile) {
  switch (tile) {
    case Soil:
    case PlayerTile:
    case BorderWall:
    case DropCharge:
    case RemoteCharge:
    case BombItem:
      return true;
    default:
      return false;
  }
}

bool ballSetsOff(uint8_t tile) { return tile == DropCharge; }

bool infotronSetsOff(uint8_t tile) { return tile == DropCharge || tile == RemoteCharge; }

// After falling into (row + 1, column): a player below is marked as hit, and
// a charge below that the object sets off uses the object up.
void landOn(World& world, int row, int column, bool (*setsOff)(uint8_t)) {
  const int belowRow = row + 2;
  if (belowRow > BottomRow) return;
  uint8_t& below = cellAt(world, belowRow, column);
  if (below == PlayerTile) {
    world.hitColumn = column;
    world.hitRow = belowRow;
  } else if (setsOff(below)) {
    cellAt(world, row + 1, column) = Empty;
    below = Blast;
  }
}

// Left first; a ball that rolls right is met again by the scan and falls at
// once, one that rolls left falls in the next full step.
void roll(World& world, int row, int column, uint8_t tile) {
  if (column > 0 && cellAt(world, row + 1, column - 1) == Empty &&
      cellAt(world, row, column - 1) == Empty) {
    cellAt(world, row, column - 1) = tile;
    cellAt(world, row, column) = Empty;
  } else if (column < LastColumn && cellAt(world, row + 1, column + 1) == Empty &&
             cellAt(world, row, column + 1) == Empty) {
    cellAt(world, row, column + 1) = tile;
    cellAt(world, row, column) = Empty;
  }
}

void fallingObjectRule(World& world, int row, int column, uint8_t tile, bool (*setsOff)(uint8_t)) {
  if (!grid::onBoard(row, column)) return;
  if (row == BottomRow || world.cheats.staticNoGravity) return;
  const uint8_t below = cellAt(world, row + 1, column);
  if (below == Empty) {
    // It lands when the cell it falls into stands on something.
    const bool lands = row + 1 == BottomRow || cellAt(world, row + 2, column) != Empty;
    cellAt(world, row + 1, column) = tile;
    cellAt(world, row, column) = Empty;
    if (lands) {
      grid::noteAt(world, tile == Ball ? EventKind::BallLanded : EventKind::InfotronLanded, row + 1, column);
    }
    landOn(world, row, column, setsOff);
  } else if (!supportsFallingObject(below)) {
    roll(world, row, column, tile);
  }
}

}  // namespace

void ballRule(World& world, int row, int column) {
  fallingObjectRule(world, row, column, Ball, ballSetsOff);
}

void infotronRule(World& world, int row, int column) {
  fallingObjectRule(world, row, column, Infotron, infotronSetsOff);
}

// The mark belongs to the cell: a charge that fell into a cell is armed there
// and explodes once it rests with the toggle at 0.
StepEnd dropChargeRule(World& world, int row, int column) {
  if (!grid::onBoard(row, column)) return StepEnd::Continue;
  if (row == BottomRow || world.cheats.staticNoGravity) return StepEnd::Continue;
  if (cellAt(world, row + 1, column) == Empty) {
    cellAt(world, row + 1, column) = DropCharge;
    grid::markAt(world, row + 1, column) = 1;
    cellAt(world, row, column) = Empty;
    grid::markAt(world, row, column) = 0;
    return StepEnd::Continue;
  }
  uint8_t& mark = grid::markAt(world, row, column);
  if (mark == 0 || world.gridToggle != 0) return StepEnd::Continue;
  mark = 0;
  return blastRule(world, row, column);
}

}  // namespace zandrix
