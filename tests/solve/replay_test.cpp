/*
 * Plays levels built from small text maps on the game's rules and checks where the hero ends up.
 * The fixture turns a map into level source, compiles it into a world and writes that as a level
 * file, which each Replay then opens. Two tests steer by written routes, good and faulty; the
 * third lets the push search find the moves and replays them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "game/levels/levels.h"
#include "tools/zandrix-level/level_source.h"
#include "tools/zandrix-solve/plans.h"
#include "tools/zandrix-solve/replay.h"
#include "game/solve/sokoban.h"

namespace zandrix::solve {
namespace {

namespace fs = std::filesystem;

// A level from a map of 15 rows built of one full picture; '#' is solid.
class ReplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name keep tests that run at the same time from overwriting each other's
    // level.bin.
    dir_ = fs::temp_directory_path() /
           ("zandrix-replay-test-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Start positions are given in cells and written in pixels: cell (1, 13) becomes 32 416. Rows
  // missing at the end of the map become empty lines, up to 15.
  fs::path level(const std::string& mode, const std::vector<std::string>& rows, int px, int py) {
    std::string source = "mode " + mode + "\ncolour # 102030\npicture full\n";
    for (int i = 0; i < 32; ++i) source += std::string(32, '#') + "\n";
    source += "end\nlegend # full\nlegend k full Pushable\nlegend g full Goal\n"
              "legend X full Exit ActorPass\nmap\n";
    for (int i = 0; i < 15; ++i) source += (i < static_cast<int>(rows.size()) ? rows[i] : "") + "\n";
    source += "end\nactor Player " + std::to_string(px * 32) + " " + std::to_string(py * 32) +
              " health=100\n  anim 0 full\nend\n";
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // compiler reads it.
    std::ofstream(dir_ / "level.zls") << source;
    auto world = std::make_unique<World>();
    level_source::compileNative((dir_ / "level.zls").string(), *world);
    fs::path file = dir_ / "level.bin";
    EXPECT_EQ(writeLevelFile(*world, file.string()), 1);
    return file;
  }

  fs::path dir_;
};

const std::vector<std::string> corridor = {"", "", "", "", "", "", "", "", "", "", "", "", "",
                                           "          X", "####################"};

TEST_F(ReplayTest, RouteHoldsEachKeyUntilTheHeroStandsThere) {
  Replay replay(level("side", corridor, 1, 13), 7);
  playRoute(replay, "# a comment\nright 4\nleft 2+5\n");
  EXPECT_EQ(replay.player().x, 2 * 32 + 5);
  EXPECT_FALSE(replay.passed());
  // The hero moves one pixel a tick: from 32 to 4 * 32 = 128 takes 96 ticks, and back to 2 * 32 +
  // 5 = 69 takes 59. The comment line leaves no trace in the script.
  EXPECT_EQ(replay.script(), "down Right\nwait 96\nup Right\ndown Left\nwait 59\nup Left\n");
  // Column 12 lies beyond the exit at column 10, so the route ends by passing, not by arriving.
  playRoute(replay, "right 12\n");
  EXPECT_TRUE(replay.passed()) << "the exit ends the route";
}

TEST_F(ReplayTest, RouteFaultsNameTheirLine) {
  const struct {
    const char* route;
    const char* message;
  } cases[] = {
      {"jump 3\n", "route line 1: unknown command 'jump'"},
      {"wait 1\nright x\n", "route line 2: 'x' is no position"},
      {"fire up\n", "route line 1: fire left or right"},
      {"hold Shift 3\n", "route line 1: no key 'Shift'"},
      {"right\n", "route line 1: 'right' takes 1 values"},
      {"up 3\n", "route line 1: not reached"},  // no ladder: the hero cannot climb
  };
  for (const auto& c : cases) {
    // Each case starts afresh, since a route may have moved the hero before its fault is met.
    Replay replay(level("side", corridor, 1, 13), 7);
    try {
      playRoute(replay, c.route);
      ADD_FAILURE() << c.route << " was played";
    } catch (const ReplayError& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
  }
}

TEST_F(ReplayTest, PushSearchMovesPassAGoalLevelOnTheGameRules) {
  fs::path file = level("goal", {"", "", "", "", "", "", "#######", "#  k g#", "# k  g#",
                                 "#     #", "#######"}, 1, 7);
  auto world = std::make_unique<World>();
  ASSERT_TRUE(readLevelFile(*world, file.string()));
  computeOpaqueBounds(*world);
  Extracted extracted = extractPuzzle(*world);
  ASSERT_TRUE(extracted.puzzle) << extracted.error;
  std::optional<Solution> solution = solve(*extracted.puzzle);
  ASSERT_TRUE(solution);
  // With pictures that fill their cells a crate beside a goal already lies
  // within a pixel of it and counts: one push and two, not two and three.
  EXPECT_EQ(solution->pushes.size(), 3u);
  Replay replay(file, 7);
  playMoves(replay, *extracted.puzzle, solution->moves);
  EXPECT_TRUE(replay.passed());
  EXPECT_FALSE(replay.dead());
}

}  // namespace
}  // namespace zandrix::solve
