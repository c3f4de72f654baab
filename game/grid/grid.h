// The grid world: the board's step, its tile rules and the editor click.
//
// Every rule works on the board of the World in place and keeps every tile
// code 0..255 legal in every cell; no rule reads or writes a cell off the
// board. Rules that may end the step report how it ended; the scan stops at
// once on anything but StepEnd::Continue.
#pragma once

#include <cstdint>

#include "game/world/report.h"
#include "game/world/world.h"

namespace zandrix {

// How a tile's turn left the step.
enum class StepEnd {
  Continue,     // the scan goes on
  PlayerDied,   // the player has died; the step ends at once
  LevelPassed,  // the level is passed; the step ends at once
};

// One call per tick in grid mode; reports a death or a passed level.
RulesReport gridStep(World& world);

// A left click while the editor is on; x and y as unsigned client coordinates.
void editorClick(World& world, uint32_t x, uint32_t y);

// Falling and rolling objects, for a cell holding that code in a full step.
void ballRule(World& world, int row, int column);
void infotronRule(World& world, int row, int column);
StepEnd dropChargeRule(World& world, int row, int column);

// The turn of the first PlayerTile of a step. nextColumn is the column at
// which the row's scan goes on; a move to the right advances it.
StepEnd playerTurn(World& world, int row, int column, int& nextColumn);

// A StarEnemy's or OrbEnemy's turn. A move to the right advances nextColumn.
StepEnd enemyRule(World& world, int row, int column, int& nextColumn);

// The explosions of the 3 x 3 block centred on (row, column).
StepEnd blastRule(World& world, int row, int column);
StepEnd infotronBlastRule(World& world, int row, int column);

// A Smoke tile's turn in a full step: it clears while the toggle is 1.
void smokeRule(World& world, int row, int column);

// Restarts the current sub-level from the loaded pack: the board, the marks
// and the counters of a fresh start.
void gridRestart(World& world);

// Rows 0 and 23 and columns 0 and 59 of an otherwise zero board are BorderWall.
void clearBoardToBorder(World& world);

// The two outcomes that end a step; both take effect at once.
StepEnd playerDies(World& world);
StepEnd levelIsPassed(World& world);

}  // namespace zandrix
