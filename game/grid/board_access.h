// Board access shared by the grid world's rules.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/world/world.h"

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
