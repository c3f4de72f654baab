// Enemies and explosions: the random walk of StarEnemy and OrbEnemy, the two
// explosions of a 3 x 3 block and the smoke they leave.
#include "game/grid/grid_local.h"

namespace zandrix {

using grid::cellAt;

namespace {

bool onBorder(int row, int column) {
  return row == 0 || row == GridRows - 1 || column == 0 || column == GridColumns - 1;
}

bool playerNextTo(const World& world, int row, int column) {
  return cellAt(world, row - 1, column) == PlayerTile ||
         cellAt(world, row, column - 1) == PlayerTile ||
         cellAt(world, row, column + 1) == PlayerTile ||
         cellAt(world, row + 1, column) == PlayerTile;
}

// Draw k: 0 up, 1 right, 2 down, 3 left.
constexpr int RowStep[4] = {-1, 0, 1, 0};
constexpr int ColumnStep[4] = {0, 1, 0, -1};
constexpr int MoveRight = 1;
// After a move to the right neither the entered cell nor the one after it is
// visited in this step.
constexpr int SkipAfterMoveRight = 3;

bool isSolidWall(uint8_t tile) { return tile >= SolidWall && tile <= SolidWallLast; }

// Another ExitDoor in a different row and a different column, searched from
// row 0, column 0: a board with a single exit never loses it.
bool otherExitExists(const World& world, int row, int column) {
  for (int r = 0; r < GridRows; ++r) {
    if (r == row) continue;
    for (int c = 0; c < GridColumns; ++c) {
      if (c != column && cellAt(world, r, c) == ExitDoor) return true;
    }
  }
  return false;
}

// What the block's cells become: the destroying blast turns them into smoke,
// the infotron blast into infotrons.
enum class BlastKind { Destroying, Infotrons };

StepEnd explodeCell(World& world, int row, int column, BlastKind kind) {
  uint8_t& tile = cellAt(world, row, column);
  const uint8_t debris = kind == BlastKind::Destroying ? Smoke : Infotron;
  switch (tile) {
    case PlayerTile:
      return world.cheats.playerNoDead ? StepEnd::Continue : playerDies(world);
    case BorderWall:
      return StepEnd::Continue;
    case ExitDoor:
      if (otherExitExists(world, row, column)) tile = debris;
      return StepEnd::Continue;
    case OrbEnemy:
      grid::noteAt(world, EventKind::EnemyDestroyed, row, column);
      tile = InfotronBlast;
      return StepEnd::Continue;
    case StarEnemy:
      grid::noteAt(world, EventKind::EnemyDestroyed, row, column);
      tile = debris;
      return StepEnd::Continue;
    case DropCharge:
      tile = Blast;
      return StepEnd::Continue;
    case Infotron:
      // An infotron destroyed by a blast counts as collected.
      if (kind == BlastKind::Destroying) {
        grid::countInfotronDown(world);
        tile = Smoke;
      }
      return StepEnd::Continue;
    default:
      if (!isSolidWall(tile)) tile = debris;
      return StepEnd::Continue;
  }
}

// Column by column from the left, each column from the top. Row 0 and column
// 0 are never touched; cells off the board are skipped. A dying player ends
// the step at once and leaves the rest of the block as it is.
StepEnd explodeBlock(World& world, int row, int column, BlastKind kind) {
  grid::noteAt(world, EventKind::Explosion, row, column);
  for (int c = column - 1; c <= column + 1; ++c) {
    for (int r = row - 1; r <= row + 1; ++r) {
      if (r <= 0 || c <= 0 || r >= GridRows || c >= GridColumns) continue;
      const StepEnd end = explodeCell(world, r, c, kind);
      if (end != StepEnd::Continue) return end;
    }
  }
  return StepEnd::Continue;
}

}  // namespace

StepEnd enemyRule(World& world, int row, int column, int& nextColumn) {
  if (!grid::onBoard(row, column) || onBorder(row, column)) return StepEnd::Continue;
  if (!world.cheats.playerNoDead && playerNextTo(world, row, column)) return playerDies(world);
  const int k = world.rng.draw() % 4;
  uint8_t& target = cellAt(world, row + RowStep[k], column + ColumnStep[k]);
  if (target != Empty) return StepEnd::Continue;
  target = cellAt(world, row, column);
  cellAt(world, row, column) = Empty;
  if (k == MoveRight) nextColumn = column + SkipAfterMoveRight;
  return StepEnd::Continue;
}

StepEnd blastRule(World& world, int row, int column) {
  return explodeBlock(world, row, column, BlastKind::Destroying);
}

StepEnd infotronBlastRule(World& world, int row, int column) {
  return explodeBlock(world, row, column, BlastKind::Infotrons);
}

void smokeRule(World& world, int row, int column) {
  if (!grid::onBoard(row, column)) return;
  if (world.gridToggle == 1) cellAt(world, row, column) = Empty;
}

}  // namespace zandrix
