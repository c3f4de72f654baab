// Small helpers shared by the grid world's rules.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/world/world.h"

namespace zandrix::grid {

inline bool onBoard(int row, int column) {
  return row >= 0 && row < GridRows && column >= 0 && column < GridColumns;
}

inline uint8_t& markAt(World& world, int row, int column) {
  return world.cellMarks[static_cast<size_t>(row * GridColumns + column)];
}

// The infotrons-needed byte is unsigned: it is counted down only while above 0.
inline void countInfotronDown(World& world) {
  uint8_t& needed = world.infotronsNeeded();
  if (needed > 0) --needed;
}

}  // namespace zandrix::grid
