// A native level file of any content: the loader either builds a world
// within the tables' limits or shows "Game over !" on the empty world.
#include <cstdlib>

#include "fuzz/fuzz_folder.h"
#include "game/levels/levels.h"

using namespace zandrix;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::enterWorkingFolder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quietLayer();
  static auto world = std::make_unique<World>();
  fuzz::writeFile("levels/1.bin", data, size);
  fuzz::removeFile("levels/1.sup");
  loadLevel(*world, 1);
  if (world->blockCount < 0 || world->blockCount > MaxBlocks) std::abort();
  if (world->actorCount < 0 || world->actorCount > MaxActors) std::abort();
  for (int i = 0; i < world->actorCount; ++i) {
    for (const Animation& animation : world->actor(i).animations) {
      if (animation.lastFrame > LastFrameIndex || animation.firstFrame > LastFrameIndex) std::abort();
    }
  }
  return 0;
}
