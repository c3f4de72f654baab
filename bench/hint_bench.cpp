// How long H takes to answer: the push search run on a shipped Sokoban
// puzzle from its start, as the hint runs it (the position in play, the
// hint's state limit). The arguments are the puzzle's number (the largest is
// the last before the closing screen) and the search's weight.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "game/levels/levels.h"
#include "game/solve/sokoban.h"
#include "game/world/world.h"

namespace zandrix {
namespace {

namespace fs = std::filesystem;

void BM_HintFromThePuzzlesStart(benchmark::State& state) {
  const fs::path home = fs::current_path();
  const fs::path collection = fs::path(ZANDRIX_LEVELS_DIR) / "sokoban";
  // The game reads "levels\N.bin" from the collection's folder.
  const fs::path folder = fs::temp_directory_path() / ("zandrix-hint-bench-" + std::to_string(state.range(0)));
  std::error_code error;
  fs::create_directories(folder / "levels", error);
  fs::copy_file(collection / (std::to_string(state.range(0)) + ".bin"), folder / "levels" / "1.bin",
                fs::copy_options::overwrite_existing, error);
  fs::current_path(folder);
  auto world = std::make_unique<World>();
  const bool loaded = !loadLevel(*world, 1).levelNotLoadable;
  fs::current_path(home);
  fs::remove_all(folder, error);
  if (!loaded) {
    state.SkipWithError("the puzzle cannot be loaded");
    return;
  }
  const solve::Extracted position = solve::puzzleInPlay(*world);
  if (!position.puzzle) {
    state.SkipWithError(position.error.c_str());
    return;
  }
  for (auto _ : state) {
    auto win = solve::solve(*position.puzzle, 150000, nullptr, static_cast<int>(state.range(1)));
    if (!win) state.SkipWithError("no win found");
    benchmark::DoNotOptimize(win);
  }
}
BENCHMARK(BM_HintFromThePuzzlesStart)->ArgsProduct({{1, 20, 32}, {3}})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zandrix
