// The catalogue a collection's sources, solutions and replays give.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "game/simulation/replay_format.h"
#include "tools/zandrix-level/catalogue.h"

namespace zandrix {
namespace {

namespace fs = std::filesystem;

void put(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// Makes a valid replay of a chosen length. The times rise by 30 a tick from 1000000, so the third
// is 1000060; the number of ticks is what the catalogue should report.
std::string replayOfTicks(size_t ticks) {
  Replay replay;
  replay.ticks.resize(ticks);
  for (size_t k = 0; k < ticks; ++k) replay.ticks[k].now = static_cast<uint32_t>(1000000 + 30 * k);
  return encodeReplay(replay);
}

TEST(LevelCatalogue, TakesTitlesIdeasAndParsFromTheirSources) {
  std::string templ = (fs::temp_directory_path() / "zandrix-catalogue-XXXXXX").string();
  ASSERT_NE(::mkdtemp(templ.data()), nullptr);
  const fs::path root = templ;
  const fs::path sources = root / "src" / "mixed";
  // The title stands between the comma and the colon; the idea runs on over the next comment line,
  // joined by a space.
  put(sources / "1.zls", "# Mixed 1, First Ladder: ladders lead up;\n# climb the tower.\nmode side\n");
  put(sources / "2.zls", "# Mixed 2: Round the Corner. Made from puzzles/2.txt.\nmode goal\n");
  put(sources / "puzzles" / "2.txt", "; Round the Corner \n#####\n");
  put(sources / "3.zls", "mode goal\n");  // no comment: no title
  // Has a title but no level number for a file name, so it must not appear.
  put(sources / "notes.zls", "# Mixed 9, Not A Level: skipped\n");
  // The pack's levels take the second number, as 1-1 and 1-2, beside 1.zls as 1-0.
  put(sources / "pack.zgs", "# a pack\nlevel \"First Steps\" gravity=0\n=\nend\nlevel \"Nine Will Do\"\nend\n");
  put(root / "solutions" / "mixed-2.txt", "# Written by zandrix-solve: fewest pushes 3, moves 4.\n");
  put(root / "levels" / "1.zrp", replayOfTicks(12));
  put(root / "levels" / "2.zrp", replayOfTicks(7));
  put(root / "levels" / "1-2.zrp", replayOfTicks(5));
  // Cannot be decoded, so level 3 stays listed but without a tick count.
  put(root / "levels" / "3.zrp", "not a replay");

  // The trailing slash must not hide the folder's name: "mixed" is needed to find mixed-2.txt.
  const Catalogue made = level_catalogue::makeCatalogue(sources.string() + "/", (root / "solutions").string(),
                                                        (root / "levels").string());
  fs::remove_all(root);
  // In order of both numbers. The last three values are ticks, moves and pushes, so "pushes 3,
  // moves 4" becomes 4, 3.
  const std::vector<CatalogueEntry> expected = {
      {{1, 0}, "First Ladder", "ladders lead up; climb the tower.", 12, std::nullopt, std::nullopt},
      {{1, 1}, "First Steps", "", std::nullopt, std::nullopt, std::nullopt},
      {{1, 2}, "Nine Will Do", "", 5, std::nullopt, std::nullopt},
      {{2, 0}, "Round the Corner", "", 7, 4, 3},
      {{3, 0}, "", "", std::nullopt, std::nullopt, std::nullopt},
  };
  EXPECT_EQ(made.levels, expected);
}

}  // namespace
}  // namespace zandrix
