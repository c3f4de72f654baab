// What the level select's pictures cost: each is drawn once a run, the
// first time its page is shown, from the level file by the game's renderer.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "game/render/render.h"
#include "game/shell/screens.h"

namespace zandrix {
namespace {

namespace fs = std::filesystem;

// A folder of its own whose "levels" is the shipped collection's.
class InCollection {
 public:
  explicit InCollection(const char* collection) {
    std::string templ = (fs::temp_directory_path() / "zandrix-select-bench-XXXXXX").string();
    if (!::mkdtemp(templ.data())) return;
    path_ = templ;
    previous_ = fs::current_path();
    std::error_code error;
    fs::create_directory_symlink(fs::path(ZANDRIX_LEVELS_DIR) / collection, path_ / "levels", error);
    fs::current_path(path_);
  }
  ~InCollection() {
    if (path_.empty()) return;
    fs::current_path(previous_);
    fs::remove_all(path_);
  }

 private:
  fs::path path_;
  fs::path previous_;
};

// One picture of the select: level 1 of Lands (0), of Sokoban (1), record 1
// of the Supaplex pack (2).
void BM_LevelThumbnail(benchmark::State& state) {
  const char* collections[] = {"lands", "sokoban", "supaplex"};
  const auto which = static_cast<size_t>(state.range(0));
  InCollection folder(collections[which]);
  loadIconBitmaps();
  const LevelKey key{1, which == 2 ? 1 : 0};
  for (auto _ : state) {
    const platform::Bitmap picture = drawThumbnail(key);
    benchmark::DoNotOptimize(picture.pixels.data());
  }
  state.SetLabel(collections[which]);
}
BENCHMARK(BM_LevelThumbnail)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The collection's list: every level file looked at once.
void BM_CollectionLevelKeys(benchmark::State& state) {
  InCollection folder("lands");
  for (auto _ : state) benchmark::DoNotOptimize(collectionLevelKeys().size());
}
BENCHMARK(BM_CollectionLevelKeys)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zandrix
