// What the level editor and Sokoban's text notation cost: the editor draws
// its screen again at every edit and every cell a held button passes over,
// and a file of puzzles is read and built into levels as it is opened.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "game/levels/levels.h"
#include "game/shell/editor.h"
#include "game/shell/shell.h"
#include "game/xsb/xsb.h"
#include "tests/support/fake_platform.h"

namespace zandrix {
namespace {

std::unique_ptr<World> shippedSokobanLevel(int n) {
  auto world = std::make_unique<World>();
  world->setUpEmptyWorld();
  world->releaseRecords();
  if (!readLevelFile(*world, std::string(ZANDRIX_LEVELS_DIR) + "/sokoban/" + std::to_string(n) + ".bin")) {
    return nullptr;
  }
  computeOpaqueBounds(*world);
  world->goalMode = 1;
  return world;
}

// One redraw of the editor's screen over the largest shipped puzzle's room.
void BM_EditorRedraw(benchmark::State& state) {
  auto world = shippedSokobanLevel(32);
  if (!world) {
    state.SkipWithError("cannot read the Sokoban levels");
    return;
  }
  testing::FakePlatform fake;
  world->levelNumber = 32;
  Shell shell{*world, fake};
  shell.aids.on = true;
  shell.built.levels[32] = shippedSokobanLevel(32);
  openEditor(shell);
  for (auto _ : state) {
    redrawScreen(shell);
    benchmark::DoNotOptimize(fake.surface.pixels().data());
  }
}
BENCHMARK(BM_EditorRedraw)->Unit(benchmark::kMicrosecond);

// The shipped collection as one text file, read and built into its levels,
// as `zandrix --open` does.
void BM_OpenSokobanFile(benchmark::State& state) {
  std::vector<xsb::Puzzle> puzzles;
  std::string whyNot;
  for (int n = 1;; ++n) {
    auto level = shippedSokobanLevel(n);
    if (!level) break;
    if (auto puzzle = xsb::puzzleOf(*level, "", whyNot)) puzzles.push_back(*puzzle);
  }
  auto first = shippedSokobanLevel(1);
  if (puzzles.empty() || !first) {
    state.SkipWithError("cannot read the Sokoban levels");
    return;
  }
  const xsb::Pieces pieces = *xsb::piecesOf(*first, whyNot);
  const std::string text = xsb::writePuzzles(puzzles);
  auto built = std::make_unique<World>();
  for (auto _ : state) {
    const xsb::Collection collection = xsb::readPuzzles(text);
    for (const xsb::Puzzle& puzzle : collection.puzzles) xsb::buildLevel(puzzle, pieces, *built);
    benchmark::DoNotOptimize(built->blockCount);
  }
  state.counters["puzzles"] = static_cast<double>(puzzles.size());
}
BENCHMARK(BM_OpenSokobanFile)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zandrix
