// Any level source, compiled as a native level and as a grid pack: it
// compiles within the tables' limits or fails with a SourceError.
#include <cstdlib>
#include <memory>

#include "fuzz/fuzz_folder.h"
#include "tools/zandrix-level/level_source.h"

using namespace zandrix;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::enterWorkingFolder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static auto world = std::make_unique<World>();
  static auto pack = std::make_unique<GridPack>();
  fuzz::writeFile("source.zls", data, size);
  try {
    level_source::compileNative("source.zls", *world);
    if (world->blockCount < 1 || world->blockCount > MaxBlocks) std::abort();
    if (world->actorCount < 1 || world->actorCount > MaxActors) std::abort();
    for (int i = 0; i < world->blockCount; ++i) {
      const Block& block = world->block(i);
      if (block.x < -32 || block.x > PlayWidth + 32 || block.y < -32 || block.y > PlayHeight + 32) std::abort();
    }
  } catch (const level_source::SourceError&) {
  }
  try {
    level_source::compilePack("source.zls", *pack);
  } catch (const level_source::SourceError&) {
  }
  return 0;
}
