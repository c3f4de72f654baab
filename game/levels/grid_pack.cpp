#include "game/levels/grid_pack.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "game/levels/levels.h"

namespace zandrix {

void repairPackRecord(uint8_t* record) {
  int infotronTiles = 0;
  bool playerSeen = false;
  for (int cell = 0; cell < GridCells; ++cell) {
    if (record[cell] == Infotron) ++infotronTiles;
    if (record[cell] == PlayerTile) {
      if (playerSeen) record[cell] = Wall;
      playerSeen = true;
    }
  }
  if (record[InfotronsNeededOffset] > infotronTiles) {
    record[InfotronsNeededOffset] = static_cast<uint8_t>(infotronTiles);
  }
}

void loadGridPack(World& world, platform::File& file) {
  world.pack.fill(0);
  file.read(world.pack.data(), world.pack.size());
  for (int i = 0; i < GridPackLevels; ++i) {
    repairPackRecord(world.pack.data() + static_cast<size_t>(i) * GridLevelSize);
  }
  copyPackRecordToBoard(world, world.subLevel);
  world.gridMode = 1;
  world.gridBombs = 0;
  // The grid world reads entry 0 of both tables; the pack is loaded whether
  // or not these two small records could be had.
  try {
    world.blocks[0] = std::make_unique<Block>();
    world.actors[0] = std::make_unique<Actor>();
  } catch (const std::bad_alloc&) {
  }
}

// An index outside the pack brings nothing onto the board: the board and
// subLevel stay as they are.
void copyPackRecordToBoard(World& world, int index) {
  if (index < 0 || index >= GridPackLevels) return;
  const uint8_t* record = world.pack.data() + static_cast<size_t>(index) * GridLevelSize;
  std::copy(record, record + GridLevelSize, world.board.begin());
  world.subLevel = index;
}

}  // namespace zandrix
