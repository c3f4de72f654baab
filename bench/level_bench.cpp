// How long the first load of a level takes whose counts lie far beyond the
// records a level holds: a sparse file of 20 GB of cut block records.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "game/levels/levels.h"
#include "game/world/world.h"
#include "tests/support/fake_platform.h"

namespace zandrix {
namespace {

namespace fs = std::filesystem;

void putWord(std::ofstream& out, int64_t value) {
  for (int i = 0; i < 4; ++i) out.put(static_cast<char>(value >> (8 * i)));
}

// Version 2, MaxBlocks + cut blocks (all zero, never stored) and one actor
// beyond the end, which reads as zeros.
fs::path sparseLevelFolder(int64_t cut) {
  std::string folder = (fs::temp_directory_path() / "zandrix-bench-XXXXXX").string();
  if (!::mkdtemp(folder.data())) return {};
  fs::create_directory(fs::path(folder) / "levels");
  const fs::path file = fs::path(folder) / "levels" / "1.bin";
  {
    std::ofstream out(file, std::ios::binary);
    putWord(out, 2);
    putWord(out, MaxBlocks + cut);
    putWord(out, 1);
  }
  fs::resize_file(file, 12 + static_cast<uintmax_t>(MaxBlocks + cut) * 4116);
  return folder;
}

void BM_LoadPastSparseCutRecords(benchmark::State& state) {
  testing::FakePlatform fake;
  const fs::path folder = sparseLevelFolder(state.range(0));
  const fs::path home = fs::current_path();
  fs::current_path(folder);
  auto world = std::make_unique<World>();
  for (auto _ : state) {
    loadLevel(*world, 1);
    benchmark::DoNotOptimize(world->blockCount);
  }
  fs::current_path(home);
  fs::remove_all(folder);
}
// 5,000,000 cut records: 20.6 GB.
BENCHMARK(BM_LoadPastSparseCutRecords)->Arg(5000000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zandrix
