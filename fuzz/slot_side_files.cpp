// The save slot's side files of any content, beside a whole slot (grid or
// sprite, as the input's first byte says): the values read must stay where
// the rules can carry them, through a few grid steps with bomb pickups.
#include <cstdlib>
#include <memory>

#include "fuzz/fuzz_folder.h"
#include "game/grid/grid.h"
#include "game/levels/levels.h"

using namespace zandrix;

namespace {

// A board of bomb items around the player, saved as the slot once.
void writeGridSlot() {
  auto world = std::make_unique<World>();
  world->setUpEmptyWorld();
  world->gridMode = 1;
  for (int r = 0; r < GridRows; ++r) {
    for (int c = 0; c < GridColumns; ++c) {
      bool border = r == 0 || r == GridRows - 1 || c == 0 || c == GridColumns - 1;
      world->board[static_cast<size_t>(r * GridColumns + c)] = border ? BorderWall : BombItem;
    }
  }
  world->board[static_cast<size_t>(5 * GridColumns + 5)] = PlayerTile;
  for (int k = 0; k < GridPackLevels; ++k) {
    std::copy(world->board.begin(), world->board.end(), world->pack.begin() + k * GridLevelSize);
  }
  if (saveLevel(*world, SaveSlotPath) != 1) std::abort();
  std::filesystem::copy_file("levels/999999.bin", "grid-slot.bin");
}

void writeSpriteSlot() {
  auto world = std::make_unique<World>();
  world->setUpEmptyWorld();
  world->blockCount = 1;
  world->actorCount = 1;
  world->actor(0).kind = Player;
  if (saveLevel(*world, SaveSlotPath) != 1) std::abort();
  std::filesystem::copy_file("levels/999999.bin", "sprite-slot.bin");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::enterWorkingFolder();
  fuzz::quietLayer();
  writeSpriteSlot();
  writeGridSlot();
  return 0;
}

// Input: a mode byte, then "levels\user.bin" (up to 4 bytes), then
// "levels\user_sup.bin" (the rest, up to 16 bytes).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quietLayer();
  static auto world = std::make_unique<World>();
  if (size == 0) return 0;
  const bool grid = (data[0] & 1) != 0;
  std::filesystem::copy_file(grid ? "grid-slot.bin" : "sprite-slot.bin", "levels/999999.bin",
                             std::filesystem::copy_options::overwrite_existing);
  if (grid) {
    fuzz::writeFile("levels/999999.sup", nullptr, 0);
  } else {
    fuzz::removeFile("levels/999999.sup");
  }
  const size_t userSize = std::min<size_t>(size - 1, 4);
  const size_t subSize = std::min<size_t>(size - 1 - userSize, 16);
  fuzz::writeFile("levels/user.bin", data + 1, userSize);
  fuzz::writeFile("levels/user_sup.bin", data + 1 + userSize, subSize);
  world->levelNumber = 1;
  loadLevel(*world, SaveSlotLevel);
  if (world->levelNumber < 1) std::abort();
  if (world->gridMode != (grid ? 1 : 0)) std::abort();
  if (!grid) return 0;
  if (world->gridBombs < 0 || world->gridBombs > MaxGridBombs) std::abort();
  if (world->subLevel < 0 || world->subLevel >= GridPackLevels) std::abort();
  world->keys[keyRight] = 1;
  for (int step = 0; step < 8; ++step) gridStep(*world);
  if (world->gridBombs < 0 || world->gridBombs > MaxGridBombs) std::abort();
  return 0;
}
