// The grid world's own pieces, for the files of game/grid and their tests
// alone: the tile rules the step is made of and their access to the board.
// Rules that may end the step report how it ended; the scan stops at once on
// anything but StepEnd::Continue.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/grid/grid.h"
#include "game/world/world.h"

namespace zandrix {

// How a tile's turn left the step.
enum class StepEnd {
  Continue,     // the scan goes on
  PlayerDied,   // the player has died; the step ends at once
  LevelPassed,  // the level is passed; the step ends at once
};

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

// The two outcomes that end a step; both take effect at once.
StepEnd playerDies(World& world);
StepEnd levelIsPassed(World& world);

}  // namespace zandrix

namespace zandrix::grid {

inline bool onBoard(int row, int column) {
  return row >= 0 && row < GridRows && column >= 0 && column < GridColumns;
}

// A cell off the board would silently alias a cell of a neighbouring row or
// the settings bytes, which no memory checker sees; builds with the address
// sanitizer stop on it instead.
inline void expectOnBoard([[maybe_unused]] int row, [[maybe_unused]] int column) {
#ifdef __SANITIZE_ADDRESS__
  if (!onBoard(row, column)) __builtin_trap();
#endif
}

inline uint8_t& cellAt(World& world, int row, int column) {
  expectOnBoard(row, column);
  return world.cell(row, column);
}

inline uint8_t cellAt(const World& world, int row, int column) {
  expectOnBoard(row, column);
  return world.cell(row, column);
}

inline uint8_t& markAt(World& world, int row, int column) {
  expectOnBoard(row, column);
  return world.cellMarks[static_cast<size_t>(row * GridColumns + column)];
}

// Notes an event at a cell: x is the column, y the row.
inline void noteAt(World& world, EventKind kind, int row, int column) {
  noteEvent(world.events, kind, column, row);
}

// Notes that the exits have opened, at the first ExitDoor from row 0.
void noteExitOpened(World& world);

// The infotrons-needed byte is unsigned: it is counted down only while above 0.
inline void countInfotronDown(World& world) {
  uint8_t& needed = world.infotronsNeeded();
  if (needed > 0) {
    --needed;
    if (needed == 0) noteExitOpened(world);
  }
}

}  // namespace zandrix::grid
