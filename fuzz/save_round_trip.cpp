// Any level file that loads is saved into the slot, the slot is loaded and
// saved again: the second save must write the same slot, byte for byte, and
// no save may fail in a folder that takes every write.
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "fuzz/fuzz_folder.h"
#include "game/levels/levels.h"
#include "platform/files/files.h"

using namespace zandrix;

namespace {

std::vector<char> slotBytes() {
  std::ifstream in("levels/999999.bin", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void saveOrAbort(World& world) {
  const SaveReport report = saveSlot(world, SaveSlotPath);
  if (report.outcome == SaveReport::Outcome::Failed) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::enterWorkingFolder();
  return 0;
}

// Input: a native level file, or a grid pack when it is exactly a pack long.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quietLayer();
  static auto world = std::make_unique<World>();
  fuzz::writeFile("levels/1.bin", data, size);
  if (size == static_cast<size_t>(GridPackSize)) {
    fuzz::writeFile("levels/1.sup", nullptr, 0);
  } else {
    fuzz::removeFile("levels/1.sup");
  }
  for (const char* file : SaveSlotFiles) fuzz::removeFile(platform::nativePath(file));
  world->levelNumber = 1;
  loadLevel(*world, 1);
  if (!fuzz::quietLayer().boxes.empty() || (!world->gridMode && (world->blockCount < 1 || world->actorCount < 1))) {
    return 0;
  }
  saveOrAbort(*world);
  const std::vector<char> first = slotBytes();
  loadLevel(*world, SaveSlotLevel);
  saveOrAbort(*world);
  if (slotBytes() != first) std::abort();
  return 0;
}
