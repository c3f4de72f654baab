// The grid world as the rest of the game calls it: the board's step, the
// editor click and the restarts. The tile rules are in grid_local.h.
//
// Every rule works on the board of the World in place and keeps every tile
// code 0..255 legal in every cell; no rule reads or writes a cell off the
// board.
#pragma once

#include <cstdint>

#include "game/world/report.h"
#include "game/world/world.h"

namespace zandrix {

// One call per tick in grid mode; reports a death or a passed level.
RulesReport gridStep(World& world);

// A left click while the editor is on; x and y as unsigned client coordinates.
void editorClick(World& world, uint32_t x, uint32_t y);

// Restarts the current sub-level from the loaded pack: the board, the marks
// and the counters of a fresh start.
void gridRestart(World& world);

// Rows 0 and 23 and columns 0 and 59 of an otherwise zero board are BorderWall.
void clearBoardToBorder(World& world);

}  // namespace zandrix
