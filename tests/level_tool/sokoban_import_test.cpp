/*
 * Turns Sokoban puzzles written as text into level source and checks the result at three depths.
 * The first tests look at the error text or the generated source alone; the later ones write that
 * source to a temporary folder, compile it with the shipped legend into a World, and inspect its
 * blocks and pictures. The order of blocks matters throughout, because goal marks have to be drawn
 * over the crates that cover them. The last test measures that a mark can still be seen, using the
 * contrast helpers defined before it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
  // Only SourceError is turned into text. Another exception type leaves the helper and fails the
  // calling test, so a wrong kind of failure is not mistaken for a refusal.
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
  // One cell more than the 20 columns allowed, while the puzzle stays 2 rows high, so the width
  // alone is at fault.
  const std::string wide(21, '#');
  std::string tall;
  // Sixteen rows, one more than the 15 allowed. They also hold 16 players, so the expected message
  // shows that the size is checked before the players are counted.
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
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the message begins with the file name.
    EXPECT_EQ(error.rfind("p.txt: ", 0), 0u) << c.name;
  }
  // The screen's own size still fits.
  std::string full;
  // Row 1 is 4 cells of play plus 16 spaces, which makes 20; the other 14 rows are 20 walls. That
  // gives one player, one crate and one goal in exactly 20 x 15 cells.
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
  // The player stands at column 1, row 1 of the puzzle, so with 32 pixels to a cell x is (7 + 1) *
  // 32 = 256 and y is (5 + 1) * 32 = 192.
  EXPECT_NE(source.find("actor Player 256 192"), std::string::npos) << source;     // on '+'
  EXPECT_NE(source.find("\n       SSSSS        \n"), std::string::npos) << source;
  EXPECT_NE(source.find("block goal 256 192 Goal"), std::string::npos) << source;  // under '+'
  // The rows "#+$ #" and "# * #" come out alike: the map keeps walls and crates, while the player
  // and the goals leave blanks and are written as lines of their own.
  EXPECT_NE(source.find("\n       S k S        \n       S k S        \n"), std::string::npos)
      << source;
  // A missing "end" would give npos and fail here, but a missing goal would pass, so this relies
  // on the searches above having found the goals.
  EXPECT_GT(source.find("block goal"), source.find("\nend\n"))
      << "goals come after the map, so their marks are drawn over the crates";
}

TEST(SokobanImport, ShippedLegendCompilesAnImportedPuzzle) {
  fs::path dir = fs::temp_directory_path() / ("zandrix-import-shipped-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path legend = fs::path(ZANDRIX_SOURCE_DIR) / "levels" / "common" / "legend.zls";
  // The legend is named by its full path, so the source in the temporary folder does not depend on
  // the working directory.
  std::ofstream(dir / "1.zls") << importSokoban("######\n#@$ .#\n# *  #\n######\n", "p.txt",
                                               legend.string());
  auto world = std::make_unique<World>();
  level_source::compileNative((dir / "1.zls").string(), *world);
  int crates = 0, goals = 0, walls = 0, lastCrate = -1, firstGoal = -1;
  for (int i = 0; i < world->blockCount; ++i) {
    const Block& block = world->block(i);
    // The blocks are told apart by their flags: what can be pushed is a crate, what lets both
    // actors and blocks through is a goal, and the rest count as walls. The '*' cell yields one
    // crate and one goal.
    if (block.has(Pushable)) {
      ++crates;
      lastCrate = i;
    } else if (block.has(ActorPass) && block.has(BlockPass)) {
      ++goals;
      if (firstGoal < 0) firstGoal = i;
    } else {
      ++walls;
    }
  }
  EXPECT_EQ(crates, 2);
  EXPECT_EQ(goals, 2);
  // Six walls in the top row, six in the bottom row and two in each of the two rows between.
  EXPECT_EQ(walls, 6 + 6 + 4);
  // Drawn in table order, a goal's mark shows on the crate that covers it.
  EXPECT_GT(firstGoal, lastCrate);
  ASSERT_EQ(world->actorCount, 1);
  // The compiled world keeps GoalPlayer. It is loadLevel that turns this kind into Player and sets
  // goalMode, and it is not called here.
  EXPECT_EQ(world->actor(0).kind, GoalPlayer);
  fs::remove_all(dir);
}

// WCAG's relative luminance of a picture pixel (red in the low byte).
double luminance(uint32_t pixel) {
  double sum = 0;
  const double weights[] = {0.2126, 0.7152, 0.0722};
  for (int k = 0; k < 3; ++k) {
    double c = ((pixel >> (8 * k)) & 0xFF) / 255.0;
    // Undoes the sRGB curve so that the weighted sum works on linear light; the weights add up to
    // 1, so white gives 1. The grey 0xBE is 190 / 255 = 0.745, which becomes about 0.515. The top
    // byte, the alpha, is not looked at.
    c = c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    sum += weights[k] * c;
  }
  return sum;
}

// The lighter colour goes on top whatever the order of the arguments, so the ratio runs from 1 for
// equal luminance to 21 for black and white.
double contrast(uint32_t a, uint32_t b) {
  double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(SokobanImport, GoalMarkStandsOutFromFloorAndCrate) {
  fs::path dir = fs::temp_directory_path() / ("zandrix-import-mark-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path legend = fs::path(ZANDRIX_SOURCE_DIR) / "levels" / "common" / "legend.zls";
  std::ofstream(dir / "1.zls") << importSokoban("#####\n#@*.#\n#$  #\n#####\n", "p.txt",
                                               legend.string());
  auto world = std::make_unique<World>();
  level_source::compileNative((dir / "1.zls").string(), *world);
  // The folder can go now, since the pictures are taken from the world and not from the files.
  fs::remove_all(dir);
  // These point into blocks owned by the world, so the world has to outlive them. The last crate
  // and the last goal in the table win.
  const Picture* goal = nullptr;
  const Picture* crate = nullptr;
  for (int i = 0; i < world->blockCount; ++i) {
    const Block& block = world->block(i);
    if (block.has(Pushable)) crate = &block.image;
    else if (block.has(ActorPass) && block.has(BlockPass)) goal = &block.image;
  }
  ASSERT_TRUE(goal && crate);
  // The play area's floor is the grey the frame is cleared with.
  const uint32_t floor = 0xBEBEBE;
  int strong = 0, overCrate = 0, opaque = 0;
  for (int column = 0; column < 32; ++column) {
    for (int row = 0; row < 32; ++row) {
      uint32_t pixel = goal->pixel(column, row);
      if ((pixel >> 24) == 0) continue;
      ++opaque;
      if (contrast(pixel, floor) >= 3.0) ++strong;
      if (contrast(pixel, crate->pixel(column, row)) >= 3.0) ++overCrate;
      // Inside its square by more than a pixel: only a crate on it counts.
      EXPECT_TRUE(column >= 2 && column <= 29 && row >= 2 && row <= 29) << column << "," << row;
    }
  }
  // Most of the mark keeps 3 : 1 to the floor and to the crate under it.
  EXPECT_GT(opaque, 100);
  // Doubling the count asks for at least half of the opaque pixels without a division that would
  // round.
  EXPECT_GE(strong * 2, opaque);
  EXPECT_GE(overCrate * 2, opaque);
}

}  // namespace
}  // namespace zandrix
