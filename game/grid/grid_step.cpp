// The grid step: the schedule of steps, the scan over the board and the two
// outcomes that end a step early.
#include <algorithm>

#include "game/grid/grid_local.h"

namespace zandrix {

using grid::cellAt;

namespace {

// A step runs on every sixth tick; every third step is a full step in which
// every tile acts, the others move only the player and the StarEnemies.
constexpr int TicksBetweenSteps = 5;
constexpr int FullStepPhase = 3;

StepEnd blastTileTurn(World& world, int row, int column) {
  return world.gridToggle == 0 ? blastRule(world, row, column) : StepEnd::Continue;
}

StepEnd infotronBlastTileTurn(World& world, int row, int column) {
  return world.gridToggle == 0 ? infotronBlastRule(world, row, column) : StepEnd::Continue;
}

// Every tile but the player and the StarEnemy, in a full step: the toggle is
// inverted first, then the tile's rule sees the new value.
StepEnd fullStepTileTurn(World& world, int row, int column, int& nextColumn) {
  world.gridToggle = world.gridToggle == 0 ? 1 : 0;
  switch (cellAt(world, row, column)) {
    case Ball:
      ballRule(world, row, column);
      return StepEnd::Continue;
    case Infotron:
      infotronRule(world, row, column);
      return StepEnd::Continue;
    case DropCharge:
      return dropChargeRule(world, row, column);
    case OrbEnemy:
      return enemyRule(world, row, column, nextColumn);
    case Blast:
      return blastTileTurn(world, row, column);
    case InfotronBlast:
      return infotronBlastTileTurn(world, row, column);
    case Smoke:
      smokeRule(world, row, column);
      return StepEnd::Continue;
    default:
      return StepEnd::Continue;
  }
}

StepEnd visitCell(World& world, int row, int column, int& nextColumn) {
  const uint8_t tile = cellAt(world, row, column);
  if (tile == PlayerTile) {
    if (world.playerActed) return StepEnd::Continue;
    return playerTurn(world, row, column, nextColumn);
  }
  if (tile == StarEnemy) return enemyRule(world, row, column, nextColumn);
  if (world.gridPhase < FullStepPhase) return StepEnd::Continue;
  return fullStepTileTurn(world, row, column, nextColumn);
}

// Rows from the bottom up, each row from the left. The column is a running
// position: a rule may move it on to skip the cells a tile has just entered.
StepEnd scanBoard(World& world) {
  for (int row = GridRows - 1; row >= 0; --row) {
    int column = 0;
    while (column < GridColumns) {
      int nextColumn = column + 1;
      const StepEnd end = visitCell(world, row, column, nextColumn);
      if (end != StepEnd::Continue) return end;
      column = nextColumn;
    }
  }
  return StepEnd::Continue;
}

RulesReport reportOf(StepEnd end) {
  RulesReport report;
  report.playerDied = end == StepEnd::PlayerDied;
  report.levelPassed = end == StepEnd::LevelPassed;
  return report;
}

}  // namespace

namespace grid {

namespace {

// Notes an event at the first cell from row 0 that holds tile; at no place
// when none does.
void noteAtFirst(World& world, EventKind kind, uint8_t tile) {
  for (int index = 0; index < GridCells; ++index) {
    if (world.board[static_cast<size_t>(index)] == tile) {
      noteAt(world, kind, index / GridColumns, index % GridColumns);
      return;
    }
  }
  noteEvent(world.events, kind);
}

}  // namespace

void noteExitOpened(World& world) { noteAtFirst(world, EventKind::ExitOpened, ExitDoor); }

}  // namespace grid

StepEnd playerDies(World& world) {
  // The dying player's cell, found before anything else changes.
  grid::noteAtFirst(world, EventKind::PlayerDied, PlayerTile);
  world.clearKeys();
  world.deathTime = world.now;
  world.playerDead = 1;
  return StepEnd::PlayerDied;
}

StepEnd levelIsPassed(World& world) {
  noteEvent(world.events, EventKind::LevelPassed);
  world.paused = 1;
  world.menuShown = 1;
  world.levelPassed = 1;
  world.clearKeys();
  return StepEnd::LevelPassed;
}

RulesReport gridStep(World& world) {
  // Neither a dead player nor the editor lets the divider count.
  if (world.playerDead || world.editorTile >= 0) return {};
  if (world.gridDivider > 0) {
    --world.gridDivider;
    return {};
  }
  world.gridDivider = TicksBetweenSteps;
  // A step that an outcome ended keeps its phase, and every phase from the
  // full one on means a full step: the count stops there, so that attempts
  // ended one after another never carry it further.
  world.gridPhase = std::min(world.gridPhase, FullStepPhase - 1) + 1;
  world.playerActed = 0;

  // An outcome ends the step at once: the phase stays, so the next step is
  // full again and resets it, and the shown infotron count keeps its value.
  const StepEnd end = scanBoard(world);
  if (end != StepEnd::Continue) return reportOf(end);

  if (world.gridPhase >= FullStepPhase) world.gridPhase = 0;
  world.infotrons = world.infotronsNeeded();
  return {};
}

}  // namespace zandrix
