// A grid pack of any content, loaded with its marker (padded or cut to a
// pack's length) and without it (as it came, read as a native file), then
// played for a few grid steps with the arrow keys the input names.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "fuzz/fuzz_folder.h"
#include "game/grid/grid.h"
#include "game/levels/levels.h"

using namespace zandrix;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::enterWorkingFolder();
  return 0;
}

namespace {

void playSomeSteps(World& world, uint8_t keys) {
  if (!world.gridMode) return;
  world.keys[keyLeft] = keys & 1;
  world.keys[keyRight] = (keys >> 1) & 1;
  world.keys[keyUp] = (keys >> 2) & 1;
  world.keys[keyDown] = (keys >> 3) & 1;
  world.keys[keySpace] = (keys >> 4) & 1;
  for (int step = 0; step < 8; ++step) gridStep(world);
  if (world.subLevel < 0 || world.subLevel >= GridPackLevels) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quietLayer();
  static auto world = std::make_unique<World>();
  std::vector<uint8_t> pack(data, data + std::min<size_t>(size, GridPackSize));
  pack.resize(GridPackSize, 0);
  fuzz::writeFile("levels/1.bin", pack.data(), pack.size());
  fuzz::writeFile("levels/1.sup", nullptr, 0);
  loadLevel(*world, 1);
  if (!world->gridMode) std::abort();
  playSomeSteps(*world, size > 0 ? data[size - 1] : 0);

  fuzz::writeFile("levels/1.bin", data, size);
  fuzz::removeFile("levels/1.sup");
  loadLevel(*world, 1);
  if (world->gridMode) std::abort();
  return 0;
}
