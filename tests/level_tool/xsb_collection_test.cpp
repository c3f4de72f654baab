// The shipped Sokoban collection through the notation and back: every level
// exported by the tool is its puzzle, and imported again with the first
// level's pictures it holds what the shipped level holds, record for record
// (the bounds a load computes aside).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "game/xsb/xsb.h"

namespace zandrix {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, so callers assert first that the tool
// succeeded.
std::string contentOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs the tool through the shell. The caller quotes the paths in its arguments; the output path
// is quoted here and must hold no single quote.
int runTool(const std::string& arguments, const std::string& output = "/dev/null") {
  const int raw = std::system(("'" ZANDRIX_LEVEL "' " + arguments + " >'" + output + "'").c_str());
  // -1 stands for a run that did not exit by itself, which no real exit status can equal.
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

TEST(XsbCollection, ShippedPuzzlesGoThroughTheNotationAndBack) {
  const fs::path levels = fs::path(ZANDRIX_BINARY_DIR) / "levels" / "sokoban";
  const fs::path puzzles = fs::path(ZANDRIX_SOURCE_DIR) / "levels" / "sokoban" / "puzzles";
  if (!fs::exists(levels / "1.bin")) GTEST_SKIP() << "the levels are not built";
  // The process id keeps test runs going on at the same time out of each other's files.
  const fs::path dir = fs::temp_directory_path() / ("zandrix-xsb-collection-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  int seen = 0;
  // Goes up from 1.txt and ends at the first number missing, so puzzles must be numbered without a
  // gap.
  for (int n = 1; fs::exists(puzzles / (std::to_string(n) + ".txt")); ++n, ++seen) {
    SCOPED_TRACE("puzzle " + std::to_string(n));
    const fs::path level = levels / (std::to_string(n) + ".bin");
    const fs::path text = dir / "out.xsb";
    // Each round overwrites the same files. Stopping on a failure keeps a later step from
    // comparing what the previous puzzle left.
    ASSERT_EQ(runTool("xsb export '" + level.string() + "' '" + text.string() + "'"), 0);
    const xsb::Collection exported = xsb::readPuzzles(contentOf(text));
    const xsb::Collection source = xsb::readPuzzles(contentOf(puzzles / (std::to_string(n) + ".txt")));
    ASSERT_EQ(exported.puzzles.size(), 1u);
    ASSERT_EQ(source.puzzles.size(), 1u);
    EXPECT_EQ(exported.puzzles[0].rows, source.puzzles[0].rows);
    EXPECT_EQ(exported.puzzles[0].title, source.puzzles[0].title);
    const fs::path again = dir / "again.bin";
    ASSERT_EQ(runTool("xsb import '" + text.string() + "' '" + (levels / "1.bin").string() + "' '" +
                      again.string() + "'"),
              0);
    // Both levels are compared as dumps, which leave out the computed bounds that a byte
    // comparison would trip over.
    ASSERT_EQ(runTool("dump '" + again.string() + "'", (dir / "again.txt").string()), 0);
    ASSERT_EQ(runTool("dump '" + level.string() + "'", (dir / "shipped.txt").string()), 0);
    // EXPECT_TRUE instead of EXPECT_EQ, so a difference does not print two whole dumps.
    EXPECT_TRUE(contentOf(dir / "again.txt") == contentOf(dir / "shipped.txt")) << "the level differs";
  }
  fs::remove_all(dir);
  // Without this, a puzzle folder that is empty or has moved would pass with nothing compared.
  EXPECT_GT(seen, 0);
}

}  // namespace
}  // namespace zandrix
