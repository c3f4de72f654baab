// What keeping a passed level costs in assisted play: the winning attempt is
// played again from the level's start to be measured, and the progress file
// and the best replay are written as one group under the lock.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "game/progress/progress.h"
#include "game/shell/replay.h"
#include "game/simulation/replay_format.h"
#include "game/world/world.h"
#include "platform/files/files.h"

namespace zandrix {
namespace {

namespace fs = std::filesystem;

// A folder of its own holding a copy of the shipped Sokoban level n as level
// n, so that what the benchmark writes never reaches the build's levels.
class Folder {
 public:
  explicit Folder(int n) {
    std::string templ = (fs::temp_directory_path() / "zandrix-progress-bench-XXXXXX").string();
    if (!::mkdtemp(templ.data())) return;
    path_ = templ;
    previous_ = fs::current_path();
    fs::create_directory(path_ / "levels");
    const fs::path shipped = fs::path(ZANDRIX_LEVELS_DIR) / "sokoban";
    std::error_code error;
    fs::copy_file(shipped / (std::to_string(n) + ".bin"), path_ / "levels" / (std::to_string(n) + ".bin"), error);
    std::string whyNot;
    const std::optional<std::string> bytes =
        platform::readWholeFile((shipped / (std::to_string(n) + ".zrp")).string(), MaxReplayBytes, whyNot);
    if (bytes) replay_ = decodeReplay(*bytes).replay;
    fs::current_path(path_);
  }
  ~Folder() {
    if (path_.empty()) return;
    fs::current_path(previous_);
    fs::remove_all(path_);
  }
  const std::optional<Replay>& replay() const { return replay_; }

 private:
  fs::path path_;
  fs::path previous_;
  std::optional<Replay> replay_;
};

// The shipped winning replay of Sokoban level N, played and tallied.
void BM_MeasureWinningReplay(benchmark::State& state) {
  Folder folder(static_cast<int>(state.range(0)));
  if (!folder.replay()) {
    state.SkipWithError("cannot read the shipped level or its replay");
    return;
  }
  auto world = std::make_unique<World>();
  for (auto _ : state) {
    AttemptTally tally;
    const bool passed = playReplayThrough(
        *world, *folder.replay(), [&tally](const World& w) { tally = tallyOf(w); },
        [&tally](const World& w) { countTick(tally, w); });
    if (!passed) state.SkipWithError("the shipped replay does not win");
    benchmark::DoNotOptimize(tally.moves);
  }
  state.counters["ticks"] = static_cast<double>(folder.replay()->ticks.size());
}
BENCHMARK(BM_MeasureWinningReplay)->Arg(1)->Arg(30)->Unit(benchmark::kMillisecond);

// A new best of a level among 35 solved ones: read, merged and written.
void BM_KeepPassedLevel(benchmark::State& state) {
  Folder folder(1);
  if (!folder.replay()) {
    state.SkipWithError("cannot read the shipped level or its replay");
    return;
  }
  const std::string bytes = encodeReplay(*folder.replay());
  for (int32_t n = 2; n <= 35; ++n) {
    keepPassedLevel({n, 0}, AttemptResult{LevelKind::Goal, 1000, 40, 10, std::nullopt}, bytes);
  }
  int64_t ticks = 1000000;
  for (auto _ : state) {
    const ProgressSave save =
        keepPassedLevel({1, 0}, AttemptResult{LevelKind::Goal, --ticks, 4, 3, std::nullopt}, bytes);
    if (!save.newBest) state.SkipWithError("the better attempt was not kept");
  }
}
BENCHMARK(BM_KeepPassedLevel)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zandrix
