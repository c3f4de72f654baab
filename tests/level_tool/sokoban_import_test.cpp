#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

#include "tools/zandrix-level/level_source.h"
#include "tools/zandrix-level/sokoban_import.h"

namespace zandrix {
namespace {

namespace fs = std::filesystem;

using level_source::importSokoban;
using level_source::SourceError;

// The error text of an import that must fail, or "" when it succeeds.
std::string importError(const std::string& puzzle) {
  try {
    importSokoban(puzzle, "p.txt");
  } catch (const SourceError& error) {
    return error.what();
  }
  return "";
}

TEST(SokobanImport, RefusesWhatTheScreenOrTheRulesCannotHold) {
  struct Case {
    const char* name;
    std::string puzzle;
    const char* message;
  };
  const std::string wide(21, '#');
  std::string tall;
  for (int i = 0; i < 16; ++i) tall += "#@$.#\n";
  const Case cases[] = {
      {"wider than the screen", wide + "\n#@$.#\n", "21 x 2 cells, larger than the 20 x 15"},
      {"taller than the screen", tall, "5 x 16 cells, larger than the 20 x 15"},
      {"more crates than goals", "#####\n#@$$.#\n#####\n", "2 crates but 1 goals"},
      {"more goals than crates", "#####\n#@$..#\n#####\n", "1 crates but 2 goals"},
      {"no player", "#####\n# $.#\n#####\n", "0 players, not one"},
      {"two players", "#####\n#@$.@#\n#####\n", "2 players, not one"},
      {"no crates", "#####\n#@  #\n#####\n", "no crates"},
      {"a stranger character", "#####\n#@$.x#\n#####\n", "line 2 holds 'x'"},
      {"nothing at all", ";only a comment\n\n", "holds no puzzle"},
  };
  for (const Case& c : cases) {
    std::string error = importError(c.puzzle);
    EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
    EXPECT_EQ(error.rfind("p.txt: ", 0), 0u) << c.name;
  }
  // The screen's own size still fits.
  std::string full;
  for (int i = 0; i < 15; ++i) full += (i == 1 ? "#@$." + std::string(16, ' ') : std::string(20, '#')) + "\n";
  EXPECT_EQ(importError(full), "");
}

TEST(SokobanImport, PlacesThePuzzleCentred) {
  const std::string puzzle =
      "; a comment line\n"
      "#####\n"
      "#+$ #\n"
      "# * #\n"
      "#####\n";
  std::string source = importSokoban(puzzle, "p.txt", "legend.zls");
  // 5 x 4 cells centred in 20 x 15: left column 7, top row 5.
  EXPECT_NE(source.find("block goal 288 224 Goal"), std::string::npos) << source;  // under '*'
  EXPECT_NE(source.find("actor Player 256 192"), std::string::npos) << source;     // on '+'
  EXPECT_NE(source.find("\n       SSSSS        \n"), std::string::npos) << source;
  EXPECT_NE(source.find("\n       Sgk S        \n"), std::string::npos) << source;
  EXPECT_NE(source.find("\n       S k S        \n"), std::string::npos) << source;
  EXPECT_EQ(source.find("block goal", source.find("map\n")), std::string::npos)
      << "goals come before the map, so crates are drawn over them";
}

TEST(SokobanImport, ShippedLegendCompilesAnImportedPuzzle) {
  fs::path dir = fs::temp_directory_path() / ("zandrix-import-shipped-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path legend = fs::path(ZANDRIX_SOURCE_DIR) / "levels" / "common" / "legend.zls";
  std::ofstream(dir / "1.zls") << importSokoban("######\n#@$ .#\n# *  #\n######\n", "p.txt",
                                               legend.string());
  auto world = std::make_unique<World>();
  level_source::compileNative((dir / "1.zls").string(), *world);
  int crates = 0, goals = 0, walls = 0;
  for (int i = 0; i < world->blockCount; ++i) {
    const Block& block = world->block(i);
    if (block.has(Pushable)) ++crates;
    else if (block.has(ActorPass) && block.has(BlockPass)) ++goals;
    else ++walls;
  }
  EXPECT_EQ(crates, 2);
  EXPECT_EQ(goals, 2);
  EXPECT_EQ(walls, 6 + 6 + 4);
  ASSERT_EQ(world->actorCount, 1);
  EXPECT_EQ(world->actor(0).kind, GoalPlayer);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace zandrix
