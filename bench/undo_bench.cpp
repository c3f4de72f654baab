// What an undo costs: the attempt is played again from its start, so the
// price grows with the time spent on the level. A minute of play is 2000
// ticks of 30 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "game/levels/levels.h"
#include "game/shell/shell.h"
#include "game/shell/undo.h"
#include "game/world/world.h"

namespace zandrix {
namespace {

constexpr int TicksPerMinute = 2000;

std::unique_ptr<World> firstSokobanLevel() {
  auto world = std::make_unique<World>();
  world->setUpEmptyWorld();
  world->releaseRecords();
  if (!readLevelFile(*world, std::string(ZANDRIX_LEVELS_DIR) + "/sokoban/1.bin")) return nullptr;
  computeOpaqueBounds(*world);
  world->goalMode = 1;
  return world;
}

// `minutes` of play with the arrows held in turn, the last tick marked as a
// push, so that every undo plays the whole record again and redo once more.
void BM_UndoAndRedo(benchmark::State& state) {
  auto world = firstSokobanLevel();
  if (!world) {
    state.SkipWithError("cannot read the first Sokoban level");
    return;
  }
  PushHistory history;
  const int ticks = static_cast<int>(state.range(0)) * TicksPerMinute;
  for (int t = 0; t < ticks; ++t) {
    world->clearKeys();
    world->keys[static_cast<size_t>((t / 64) % 4)] = 1;
    recordBeforeTick(history, *world, static_cast<uint32_t>(t * 30));
    tick(*world, static_cast<uint32_t>(t * 30));
    recordAfterTick(history, *world);
  }
  history.pushes.assign(1, history.ticks.size() - 1);
  for (auto _ : state) {
    benchmark::DoNotOptimize(undoPush(history, *world));
    benchmark::DoNotOptimize(redoPush(history, *world));
  }
  state.counters["record_bytes"] = static_cast<double>(history.ticks.size() * sizeof(TickInput));
}
BENCHMARK(BM_UndoAndRedo)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zandrix
