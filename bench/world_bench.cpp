// How long a composed frame and a simulated tick take, on level files: the
// level maker's dense, live and smaller sprite worlds and busy grid board,
// and every shipped level.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/level_maker.h"
#include "game/grid/grid.h"
#include "game/levels/levels.h"
#include "game/render/render.h"
#include "game/shell/shell.h"
#include "game/world/world.h"
#include "tests/support/fake_platform.h"
#include "tests/support/scratch_folder.h"

namespace zandrix {
namespace {

namespace fs = std::filesystem;

// The level maker's files, written once per run into a folder of the run's
// own, which goes at the end of the run.
const std::string& madeLevels() {
  static const testing::ScratchFolder folder("bench");
  static const std::string path =
      folder.made() && bench::writeBenchLevels(folder.path().string()) ? folder.path().string() : "";
  return path;
}

// A level file read as the game loads it; null when it cannot be read.
std::unique_ptr<World> loadFile(const std::string& path) {
  auto world = std::make_unique<World>();
  world->setUpEmptyWorld();
  world->releaseRecords();
  if (!readLevelFile(*world, path)) return nullptr;
  sharePictures(*world);
  computeOpaqueBounds(*world);
  return world;
}

std::unique_ptr<World> loadMade(benchmark::State& state, const std::string& name) {
  auto world = madeLevels().empty() ? nullptr : loadFile(madeLevels() + "/" + name + ".bin");
  if (!world) state.SkipWithError(("cannot read the made level " + name).c_str());
  return world;
}

// The simulation alone: no frame is composed.
void simulationOnly(World& world) {
  world.frameSkip = 1000;
  world.renderCountdown = 1000;
}

// The player holds the right arrow and nobody's death stops the monsters.
void keepWalking(World& world) {
  world.keys[keyRight] = 1;
  world.cheats.playerNoDead = 1;
}

void runTicks(benchmark::State& state, World& world) {
  for (auto _ : state) {
    tick(world, 0);
    world.renderCountdown = 1000;
  }
}

void BM_ComposeSpriteFrame(benchmark::State& state) {
  testing::FakePlatform fake;
  loadIconBitmaps();
  auto world = loadMade(state, "dense");
  if (!world) return;
  for (auto _ : state) {
    composeFrame(fake.surface, *world);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ComposeSpriteFrame)->Unit(benchmark::kMicrosecond);

void BM_ComposeLiveFrame(benchmark::State& state) {
  testing::FakePlatform fake;
  loadIconBitmaps();
  auto world = loadMade(state, "live");
  if (!world) return;
  for (auto _ : state) {
    composeFrame(fake.surface, *world);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ComposeLiveFrame)->Unit(benchmark::kMicrosecond);

void BM_SpriteTick(benchmark::State& state) {
  testing::FakePlatform fake;
  loadIconBitmaps();
  auto world = loadMade(state, "dense");
  if (!world) return;
  simulationOnly(*world);
  runTicks(state, *world);
}
BENCHMARK(BM_SpriteTick)->Unit(benchmark::kMicrosecond);

void BM_SpriteTickLive(benchmark::State& state) {
  testing::FakePlatform fake;
  loadIconBitmaps();
  auto world = loadMade(state, "live");
  if (!world) return;
  simulationOnly(*world);
  keepWalking(*world);
  runTicks(state, *world);
}
BENCHMARK(BM_SpriteTickLive)->Unit(benchmark::kMicrosecond);

// Blocks and actors of the live world's first records: state.range(0) blocks,
// state.range(1) actors.
void BM_SpriteTickSized(benchmark::State& state) {
  testing::FakePlatform fake;
  loadIconBitmaps();
  auto world = loadMade(state, "live-" + std::to_string(state.range(0)) + "-" +
                                   std::to_string(state.range(1)));
  if (!world) return;
  simulationOnly(*world);
  keepWalking(*world);
  runTicks(state, *world);
}
BENCHMARK(BM_SpriteTickSized)
    ->ArgsProduct({{10, 100, 300}, {1, 20, 128}})
    ->ArgNames({"blocks", "actors"})
    ->Unit(benchmark::kMicrosecond);

// The rules alone on the growth world of state.range(0) blocks, as the
// level loader leaves a world: pictures shared and opaque bounds taken.
void BM_RulesGrowth(benchmark::State& state) {
  auto world = bench::growthWorld(static_cast<int>(state.range(0)));
  sharePictures(*world);
  computeOpaqueBounds(*world);
  simulationOnly(*world);
  keepWalking(*world);
  runTicks(state, *world);
}

// Sizes beyond the table are measured by a tree built with a larger one.
bool registerGrowth() {
  auto* growth = benchmark::RegisterBenchmark("BM_RulesGrowth", BM_RulesGrowth);
  for (int blocks : {100, 300, 1000, 3000}) {
    if (blocks <= MaxBlocks) growth->Arg(blocks);
  }
  growth->ArgName("blocks")->Unit(benchmark::kMicrosecond);
  return true;
}
const bool growthRegistered = registerGrowth();

// The composition by number of blocks, overlapping or apart.
void BM_ComposeSized(benchmark::State& state) {
  testing::FakePlatform fake;
  loadIconBitmaps();
  auto world = loadMade(state, std::string(state.range(1) != 0 ? "scatter-" : "apart-") +
                                   std::to_string(state.range(0)));
  if (!world) return;
  for (auto _ : state) {
    composeFrame(fake.surface, *world);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ComposeSized)
    ->ArgsProduct({{10, 100, 300, 1024}, {0, 1}})
    ->ArgNames({"blocks", "overlap"})
    ->Unit(benchmark::kMicrosecond);

void BM_ComposeStressFrame(benchmark::State& state) {
  testing::FakePlatform fake;
  loadIconBitmaps();
  auto world = loadMade(state, "stress");
  if (!world) return;
  for (auto _ : state) {
    composeFrame(fake.surface, *world);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ComposeStressFrame)->Unit(benchmark::kMicrosecond);

void BM_ComposeGridFrame(benchmark::State& state) {
  testing::FakePlatform fake;
  loadIconBitmaps();
  auto world = loadMade(state, "grid");
  if (!world) return;
  for (auto _ : state) {
    composeFrame(fake.surface, *world);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ComposeGridFrame)->Unit(benchmark::kMicrosecond);

void BM_GridFullStep(benchmark::State& state) {
  testing::FakePlatform fake;
  auto world = loadMade(state, "grid");
  if (!world) return;
  world->cheats.playerNoDead = 1;
  for (auto _ : state) {
    world->gridDivider = 0;
    world->gridPhase = 2;  // every measured step is a full step
    gridStep(*world);
    if (world->levelPassed) world->levelPassed = world->paused = world->menuShown = 0;
  }
}
BENCHMARK(BM_GridFullStep)->Unit(benchmark::kMicrosecond);

// A shipped level as the game runs it: ticks at the default frame cadence.
void shippedLevel(benchmark::State& state, const std::string& path) {
  testing::FakePlatform fake;
  loadIconBitmaps();
  auto world = loadFile(path);
  if (!world) {
    state.SkipWithError(("cannot read " + path).c_str());
    return;
  }
  for (auto _ : state) {
    if (tick(*world, 0).frameDue) composeFrame(fake.surface, *world);
    // A passed level stops the game's ticks; here the next one goes on.
    world->paused = world->menuShown = world->levelPassed = 0;
  }
}

// One benchmark per shipped level file, named COLLECTION/N.
bool registerShippedLevels() {
  std::error_code error;
  std::vector<fs::path> files;
  for (const auto& collection : fs::directory_iterator(ZANDRIX_LEVELS_DIR, error)) {
    for (const auto& file : fs::directory_iterator(collection.path(), error)) {
      if (file.path().extension() == ".bin") files.push_back(file.path());
    }
  }
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    const std::string name =
        "BM_ShippedLevel/" + file.parent_path().filename().string() + "/" + file.stem().string();
    benchmark::RegisterBenchmark(name.c_str(), shippedLevel, file.string())
        ->Unit(benchmark::kMicrosecond);
  }
  return true;
}
const bool shippedLevelsRegistered = registerShippedLevels();

}  // namespace
}  // namespace zandrix
