// A puzzle's LURD solution from the text notation, played on the game's own
// rules, wins the level it was read into.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "game/levels/levels.h"
#include "game/solve/sokoban.h"
#include "game/xsb/xsb.h"
#include "tools/zandrix-solve/plans.h"
#include "tools/zandrix-solve/replay.h"

namespace zandrix::solve {
namespace {

namespace fs = std::filesystem;

// Fills columns from to to, both included, over all 32 rows; the other columns stay unset.
Picture filled(int from, int to) {
  Picture picture;
  for (int c = from; c <= to; ++c) {
    for (int r = 0; r < 32; ++r) picture.setPixel(c, r, 0xFF406080u);
  }
  return picture;
}

xsb::Pieces pieces() {
  xsb::Pieces pieces;
  pieces.wall.image = filled(0, 31);
  pieces.crate.flags = Pushable;
  pieces.crate.image = filled(0, 31);
  // Hero and crates must both be able to enter a goal's cell, so it lets actors and blocks pass.
  pieces.goal.flags = ActorPass | BlockPass;
  pieces.goal.image = filled(12, 19);
  pieces.player.kind = Player;
  pieces.player.health = 100;
  pieces.player.animPeriod = 4;
  for (Animation& animation : pieces.player.animations) animation.frames[0] = filled(8, 23);
  return pieces;
}

class XsbPlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("zandrix-xsb-play-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The first puzzle of the text as a level file, and the puzzle its world holds.
  fs::path levelOf(const std::string& text, xsb::Puzzle& puzzle, Puzzle& cells) {
    // Sends the puzzle through a level file and back, so that cells comes from the same file the
    // replay opens, not from the world built in memory.
    const xsb::Collection collection = xsb::readPuzzles(text);
    EXPECT_EQ(collection.puzzles.size(), 1u);
    puzzle = collection.puzzles.at(0);
    auto world = std::make_unique<World>();
    xsb::buildLevel(puzzle, pieces(), *world);
    const fs::path file = dir_ / "level.bin";
    EXPECT_EQ(writeLevelFile(*world, file.string()), 1);
    auto loaded = std::make_unique<World>();
    EXPECT_TRUE(readLevelFile(*loaded, file.string()));
    computeOpaqueBounds(*loaded);
    Extracted extracted = extractPuzzle(*loaded);
    EXPECT_TRUE(extracted.puzzle) << extracted.error;
    cells = *extracted.puzzle;
    return file;
  }

  fs::path dir_;
};

// Capitals are pushes. After drrruu the hero stands right of the upper crate, LLL brings it from
// column 4 to the goal at 1, and dRR takes the lower one from 3 to 5: five pushes in all.
constexpr const char* TwoCrates =
    "; Two Crates\n"
    "#######\n"
    "#.  $ #\n"
    "# @$ .#\n"
    "#     #\n"
    "#######\n"
    "Solution: drrruuLLLdRR\n";

TEST_F(XsbPlayTest, TheFilesSolutionWinsOnTheRules) {
  xsb::Puzzle puzzle;
  Puzzle cells;
  const fs::path file = levelOf(TwoCrates, puzzle, cells);
  ASSERT_EQ(puzzle.solution, "drrruuLLLdRR");
  // The push search agrees that it can be won, in no more pushes.
  std::optional<Solution> fewest = solve(cells);
  ASSERT_TRUE(fewest);
  EXPECT_LE(fewest->pushes.size(), 5u);
  Replay replay(file, 7);
  playMoves(replay, cells, puzzle.solution);
  EXPECT_TRUE(replay.passed());
}

TEST_F(XsbPlayTest, AWrongSolutionDoesNotWin) {
  xsb::Puzzle puzzle;
  Puzzle cells;
  const fs::path file = levelOf(TwoCrates, puzzle, cells);
  Replay replay(file, 7);
  // Either ending is accepted, a ReplayError or moves played to the end; only a pass fails the
  // test. On the map, the first two steps bring the lower crate to its goal, but then u meets the
  // upper crate with the wall behind it, so the other goal stays empty.
  try {
    playMoves(replay, cells, "rRuLL");
  } catch (const ReplayError&) {
  }
  EXPECT_FALSE(replay.passed());
}

}  // namespace
}  // namespace zandrix::solve
