// How long the first load of a level takes whose counts lie far beyond the
// records a level holds: a sparse file of 20 GB of cut block records.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>

#include "game/levels/levels.h"
#include "game/world/world.h"
#include "tests/support/fake_platform.h"
#include "tests/support/scratch_folder.h"

namespace zandrix {
namespace {

namespace fs = std::filesystem;

void putWord(std::ofstream& out, int64_t value) {
  for (int i = 0; i < 4; ++i) out.put(static_cast<char>(value >> (8 * i)));
}

// Version 2, MaxBlocks + cut blocks (all zero, never stored) and one actor
// beyond the end, which reads as zeros: levels/1.bin in the folder.
bool writeSparseLevel(const fs::path& folder, int64_t cut) {
  std::error_code error;
  fs::create_directory(folder / "levels", error);
  const fs::path file = folder / "levels" / "1.bin";
  {
    std::ofstream out(file, std::ios::binary);
    putWord(out, 2);
    putWord(out, MaxBlocks + cut);
    putWord(out, 1);
    if (!out) return false;
  }
  fs::resize_file(file, 12 + static_cast<uintmax_t>(MaxBlocks + cut) * 4116, error);
  return !error;
}

void BM_LoadPastSparseCutRecords(benchmark::State& state) {
  testing::FakePlatform fake;
  const testing::ScratchFolder folder("bench");
  if (!folder.made() || !writeSparseLevel(folder.path(), state.range(0))) {
    state.SkipWithError("cannot write the sparse level");
    return;
  }
  const fs::path home = fs::current_path();
  fs::current_path(folder.path());
  auto world = std::make_unique<World>();
  for (auto _ : state) {
    loadLevel(*world, 1);
    benchmark::DoNotOptimize(world->blockCount);
  }
  fs::current_path(home);
}
// 5,000,000 cut records: 20.6 GB.
BENCHMARK(BM_LoadPastSparseCutRecords)->Arg(5000000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zandrix
