// The two ways a board is set afresh: a sub-level restarted from the loaded
// pack, and the empty board inside its border that the editor starts from.
#include "game/grid/grid_local.h"
#include "game/levels/levels.h"

namespace zandrix {

void gridRestart(World& world) {
  world.clearCellMarks();
  world.attempt() = {};
  // The sub-level and the loaded pack stay: the restart copies from them.
  world.infotrons = 0;
  world.gridBombs = 0;
  // subLevel is kept within the pack by every writer; a stray value must
  // still not index beyond it.
  if (world.subLevel >= 0 && world.subLevel < GridPackLevels) {
    copyPackRecordToBoard(world, world.subLevel);
  }
}

void clearBoardToBorder(World& world) {
  world.board.fill(0);
  for (int column = 0; column < GridColumns; ++column) {
    world.cell(0, column) = BorderWall;
    world.cell(GridRows - 1, column) = BorderWall;
  }
  for (int row = 0; row < GridRows; ++row) {
    world.cell(row, 0) = BorderWall;
    world.cell(row, GridColumns - 1) = BorderWall;
  }
}

}  // namespace zandrix
