// The player's progress on the disk: its file read back as written and what
// is kept of a damaged one, which attempt is the better, a passed level
// merged in, export and import, a write killed or failing at any file
// operation, and the tally of an attempt.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "game/progress/catalogue.h"
#include "game/progress/progress.h"
#include "platform/files/files.h"

namespace zandrix {
namespace {

namespace fs = std::filesystem;

// The fields stand in the order kind, ticks, moves, pushes, presses. A goal result carries moves
// and pushes and leaves presses empty, which differs from holding a 0.
AttemptResult goal(int64_t ticks, int64_t moves, int64_t pushes) {
  return {LevelKind::Goal, ticks, moves, pushes, std::nullopt};
}
AttemptResult grid(int64_t ticks, int64_t presses) {
  return {LevelKind::Grid, ticks, std::nullopt, std::nullopt, presses};
}
AttemptResult sprite(int64_t ticks) { return {LevelKind::Sprite, ticks, std::nullopt, std::nullopt, std::nullopt}; }

// Gives "" for a file that cannot be opened as well as for an empty one, so a test that must tell
// them apart checks that the file exists. Binary mode keeps replay bytes and line ends as they
// are. nativePath lets names such as levels\best-4.zrp reach the file that the std::filesystem
// calls here name with a slash.
std::string slurp(const std::string& path) {
  std::ifstream in(platform::nativePath(path), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void put(const std::string& path, const std::string& text) {
  // The stream is a temporary, closed at the end of this statement, so the bytes can be read back
  // at once. The folder must exist already, as a failed open goes unnoticed.
  std::ofstream(platform::nativePath(path), std::ios::binary | std::ios::trunc) << text;
}

// Gives each test a fresh folder with an empty "levels" in it and makes it the current one, since
// the progress paths are relative. The current folder belongs to the whole process, so these tests
// cannot run side by side in threads.
class InFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X in place, hence a string of its own and not a literal.
    std::string templ = (fs::temp_directory_path() / "zandrix-progress-XXXXXX").string();
    ASSERT_NE(::mkdtemp(templ.data()), nullptr);
    directory_ = templ;
    previous_ = fs::current_path();
    fs::current_path(directory_);
    fs::create_directory("levels");
  }
  void TearDown() override {
    // Taken off first, so that no hook set by a test reaches the next one.
    platform::setFileOperationHook(nullptr);
    // Step out before deleting: the next SetUp asks for the current folder, which must still
    // exist.
    fs::current_path(previous_);
    fs::remove_all(directory_);
  }
  fs::path directory_;
  fs::path previous_;
};

TEST(ProgressFile, ReadsBackWhatItWrites) {
  Progress progress;
  // Entered out of order on purpose: 3, 1, 2, 4. Together the entries cover the three kinds of
  // result and a solved level without a best.
  progress.entry({3, 0}) = {{3, 0}, true, goal(412, 20, 5)};
  progress.entry({1, 7}) = {{1, 7}, true, grid(900, 31)};
  progress.entry({2, 0}) = {{2, 0}, true, sprite(77)};
  progress.entry({4, 0}) = {{4, 0}, true, std::nullopt};
  const ProgressReading reading = parseProgress(progressText(progress));
  EXPECT_FALSE(reading.damaged);
  EXPECT_EQ(reading.progress, progress);
  ASSERT_EQ(reading.progress.levels.size(), 4u);
  EXPECT_EQ(reading.progress.levels.front().key, (LevelKey{1, 7}));  // kept in the order of the keys
}

// A broken line costs only itself and sets damaged, while a wrong first line costs the whole text,
// even the good lines after it. An empty text is no damage, and neither are CRLF line ends or a
// blank line.
TEST(ProgressFile, KeepsTheLinesThatCanBeRead) {
  struct Case {
    const char* text;
    size_t levels;
    bool damaged;
  };
  const Case cases[] = {
      {"", 0, false},
      {"zandrix progress 1\n", 0, false},
      {"zandrix progress 1\n1 0 solved sprite 10 - - -\n", 1, false},
      {"zandrix progress 1\r\n1 0 solved sprite 10 - - -\r\n\r\n", 1, false},
      {"not ours\n1 0 solved sprite 10 - - -\n", 0, true},
      {"zandrix progress 1\n1 0 solved sprite 10 - - -\n2 0 solved goal 10 - - -\n", 1, true},  // goal without moves
      {"zandrix progress 1\n1 0 solved grid 10 - - 4\n1 0 solved grid 9 - - 4\n", 1, true},       // twice
      {"zandrix progress 1\n0 0 solved - - - - -\n", 0, true},                                    // no level 0
      {"zandrix progress 1\n1 112 solved - - - - -\n", 0, true},                                  // no record 112
      {"zandrix progress 1\n1 0 solved sprite -5 - - -\n", 0, true},
      {"zandrix progress 1\n1 0 solved sprite 99999999999999999999 - - -\n", 0, true},
      {"zandrix progress 1\n1 0 won sprite 10 - - -\n", 0, true},
      {"zandrix progress 1\n1 0 solved sprite 10 - -\n", 0, true},  // cut short
      {"zandrix progress 1\n1 0 solved - 10 - - -\n", 0, true},
  };
  for (const Case& c : cases) {
    const ProgressReading reading = parseProgress(c.text);
    EXPECT_EQ(reading.progress.levels.size(), c.levels) << c.text;
    EXPECT_EQ(reading.damaged, c.damaged) << c.text;
  }
}

// The first argument is the new attempt, the second the best so far. With goal(900, 30, 8) against
// goal(100, 20, 9) the 8 pushes win, though moves and ticks are both worse: a later number counts
// only when the earlier ones tie.
TEST(ProgressFile, TheBetterAttempt) {
  struct Case {
    AttemptResult a, b;
    bool better;
  };
  const Case cases[] = {
      {goal(900, 30, 8), goal(100, 20, 9), true},   // fewer pushes first
      {goal(900, 19, 9), goal(100, 20, 9), true},   // then fewer moves
      {goal(99, 20, 9), goal(100, 20, 9), true},    // then fewer ticks
      {goal(100, 20, 9), goal(100, 20, 9), false},  // a tie keeps the best there is
      {grid(99, 50), grid(100, 10), true},          // ticks first in a grid level
      {grid(100, 9), grid(100, 10), true},
      {sprite(101), sprite(100), false},
      {goal(500, 10, 2), sprite(100), true},        // the level changed its kind
  };
  for (const Case& c : cases) EXPECT_EQ(betterAttempt(c.a, c.b), c.better) << c.a.ticks << " " << c.b.ticks;
}

TEST_F(InFolder, APassedLevelIsSolvedAndItsBetterAttemptKept) {
  EXPECT_EQ(keepPassedLevel({2, 0}, goal(300, 12, 4), "first").outcome, ProgressSave::Outcome::Kept);
  EXPECT_EQ(slurp(bestReplayName({2, 0})), "first");
  // Quicker, 200 ticks against 300, but with 5 pushes against 4, so neither the progress nor the
  // replay may change.
  const ProgressSave worse = keepPassedLevel({2, 0}, goal(200, 12, 5), "worse");
  EXPECT_EQ(worse.outcome, ProgressSave::Outcome::Unchanged);
  EXPECT_EQ(slurp(bestReplayName({2, 0})), "first");
  // The pushes tie at 4 and 11 moves beat 12, so the slower 400 ticks do not matter.
  const ProgressSave better = keepPassedLevel({2, 0}, goal(400, 11, 4), "better");
  EXPECT_TRUE(better.newBest);
  EXPECT_EQ(slurp(bestReplayName({2, 0})), "better");
  // Passed in a way that cannot be played again: solved, no best.
  EXPECT_EQ(keepPassedLevel({1, 5}, std::nullopt, "").outcome, ProgressSave::Outcome::Kept);
  const Progress progress = readProgress().progress;
  ASSERT_TRUE(progress.find({2, 0}));
  EXPECT_EQ(progress.find({2, 0})->best, goal(400, 11, 4));
  ASSERT_TRUE(progress.find({1, 5}));
  EXPECT_TRUE(progress.find({1, 5})->solved);
  EXPECT_FALSE(progress.find({1, 5})->best);
  EXPECT_FALSE(fs::exists("levels/best-1-5.zrp"));
}

TEST_F(InFolder, ADamagedFileIsKeptBeforeItsReadablePartIsWritten) {
  const std::string damaged = "zandrix progress 1\n1 0 solved sprite 50 - - -\n2 0 garbage\n";
  put(ProgressPath, damaged);
  const ProgressReading reading = readProgress();
  EXPECT_TRUE(reading.damaged);
  EXPECT_EQ(reading.progress.levels.size(), 1u);
  ASSERT_EQ(keepPassedLevel({3, 0}, sprite(80), "r").outcome, ProgressSave::Outcome::Kept);
  // The copy must match byte for byte, as the rewritten progress no longer holds the garbage line.
  EXPECT_EQ(slurp(DamagedProgressPath), damaged);
  const Progress now = readProgress().progress;
  EXPECT_TRUE(now.find({1, 0}) && now.find({3, 0}));
}

// An unreadable progress is not the same as a missing one, which counts as empty and is simply
// written. Here the save must fail and write no replay either, or a replay would stand without its
// entry.
TEST_F(InFolder, AProgressThatCannotBeReadIsLeftAlone) {
  fs::create_directory("levels/progress.txt");  // in the way, and no file to read
  EXPECT_EQ(keepPassedLevel({1, 0}, sprite(10), "r").outcome, ProgressSave::Outcome::Failed);
  EXPECT_TRUE(fs::is_directory("levels/progress.txt"));
  EXPECT_FALSE(fs::exists("levels/best-1.zrp"));
}

TEST_F(InFolder, ExportAndImportCarryTheSolvedLevelsAndBetterBests) {
  keepPassedLevel({1, 0}, goal(100, 10, 3), "one");
  keepPassedLevel({2, 0}, goal(100, 10, 3), "two-there");
  // Written beside "levels" and not inside it, so the export outlives the removal of that folder
  // below.
  ASSERT_TRUE(exportProgress("out.zpg", "sokoban").ok);
  fs::remove_all("levels");
  fs::create_directory("levels");
  keepPassedLevel({2, 0}, goal(100, 10, 2), "two-here");  // better here
  keepPassedLevel({5, 0}, goal(100, 10, 2), "five");

  EXPECT_FALSE(importProgress("out.zpg", "lands").ok);  // another collection's
  const ProgressTransfer taken = importProgress("out.zpg", "sokoban");
  ASSERT_TRUE(taken.ok) << taken.whyNot;
  // Only level 1 is taken. Level 2 stays because 2 pushes here beat the 3 in the export, and level
  // 5, which the export lacks, is untouched. That makes three levels afterwards.
  EXPECT_EQ(taken.levelsTaken, 1);
  const Progress progress = readProgress().progress;
  EXPECT_EQ(progress.levels.size(), 3u);
  EXPECT_EQ(slurp(bestReplayName({1, 0})), "one");
  EXPECT_EQ(slurp(bestReplayName({2, 0})), "two-here");
  EXPECT_EQ(progress.find({2, 0})->best, goal(100, 10, 2));
}

TEST(ProgressExport, RefusesWhatIsNoExport) {
  // The replay holds bytes that are no plain text. The export writes replays as hex digits, two to
  // a byte, so "0g" and the odd "012" below must be refused.
  const std::string good = exportText("lands", {{{{1, 0}, true, sprite(9)}, "\x01\xff"}});
  const ExportReading read = parseExport(good);
  ASSERT_EQ(read.whyNot, "");
  ASSERT_EQ(read.levels.size(), 1u);
  EXPECT_EQ(read.levels[0].replay, "\x01\xff");
  EXPECT_EQ(read.collection, "lands");
  const char* bad[] = {
      "", "zandrix progress 1\n", "zandrix progress export 1\n",
      "zandrix progress export 1\ncollection lands\nlevel 1 0 solved\n",
      "zandrix progress export 1\ncollection lands\nreplay 00\n",                                  // no level
      "zandrix progress export 1\ncollection lands\nlevel 1 0 solved sprite 9 - - -\nreplay 0g\n",  // no hex
      "zandrix progress export 1\ncollection lands\nlevel 1 0 solved sprite 9 - - -\nreplay 012\n",
  };
  // Unlike the progress file, an export is not read in part: one bad line is enough for a reason
  // in whyNot.
  for (const char* text : bad) EXPECT_NE(parseExport(text).whyNot, "") << text;
}

// What the hooks of the kill and failure tests see and do.
struct HookState {
  // Also the index of the next operation, counted from 0.
  size_t seen = 0;
  // The default is never reached, so the hook then only counts.
  size_t stopAt = SIZE_MAX;
  int failWith = 0;  // 0: the operation at stopAt kills the program
};
// Global because the hook is a plain function with nowhere else to keep its state. A forked child
// works on its own copy.
HookState hookState;

// Returning 0 lets the operation go ahead; another value makes it fail with that errno. Only the
// operation at stopAt is hit and later ones pass again, so clean-up after a failure can work.
// SIGKILL cannot be caught, so no destructor runs and no buffer is flushed.
int countAndStop(platform::FileOperation, const std::string&) {
  const size_t index = hookState.seen++;
  if (index != hookState.stopAt) return 0;
  if (hookState.failWith != 0) return hookState.failWith;
  ::raise(SIGKILL);
  return 0;
}

// The two states a write may leave: the old progress and replay, or the new.
struct Pair {
  std::string progress, replay;
  bool operator==(const Pair&) const = default;
};
// A missing file reads as "", so a lost replay shows up as a difference from both allowed pairs.
Pair pairNow() {
  return {fs::exists("levels/progress.txt") ? slurp(ProgressPath) : "", fs::exists("levels/best-4.zrp") ? slurp("levels\\best-4.zrp") : ""};
}

// A first run under the hook counts the file operations of one save. Then each index from 0 up is
// tried twice from the same starting files, once failing and once killed, and recoverProgress
// stands in for the next start.
TEST_F(InFolder, AWriteKilledOrFailingAnywhereLeavesTheOldPairOrTheNew) {
  put("levels\\4.bin", "level");  // found by the start-up's look for best replays
  keepPassedLevel({4, 0}, sprite(500), "old replay");
  const Pair before = pairNow();
  const std::map<std::string, std::string> files = [] {
    std::map<std::string, std::string> all;
    for (const auto& entry : fs::directory_iterator("levels")) all[entry.path().filename().string()] = slurp("levels\\" + entry.path().filename().string());
    return all;
  }();
  // Empties the folder first, so that no journal or half-written file of the previous round helps
  // or hinders the next.
  const auto restore = [&files] {
    fs::remove_all("levels");
    fs::create_directory("levels");
    for (const auto& [name, bytes] : files) put("levels\\" + name, bytes);
  };
  hookState = {};
  platform::setFileOperationHook(countAndStop);
  keepPassedLevel({4, 0}, sprite(400), "new replay");
  platform::setFileOperationHook(nullptr);
  // Holds for the later runs too, as they start from the same files and save the same attempt.
  const size_t operations = hookState.seen;
  const Pair after = pairNow();
  // 400 ticks beat 500, so the pair must change. Were both equal, the checks below would prove
  // nothing.
  ASSERT_NE(before, after);
  ASSERT_GT(operations, 4u);
  for (size_t at = 0; at < operations; ++at) {
    // A full disk at this operation: the old pair, and the failure said.
    restore();
    hookState = {};
    hookState.stopAt = at;
    hookState.failWith = ENOSPC;
    platform::setFileOperationHook(countAndStop);
    const ProgressSave failed = keepPassedLevel({4, 0}, sprite(400), "new replay");
    // Off before the recovery, which must do its own file operations undisturbed.
    platform::setFileOperationHook(nullptr);
    recoverProgress();
    const Pair afterFailure = pairNow();
    // A late failure may leave the new pair, but only if the save said Kept. The old pair, in
    // turn, must go with Failed.
    EXPECT_TRUE(afterFailure == before || (afterFailure == after && failed.outcome == ProgressSave::Outcome::Kept))
        << "failure at operation " << at;
    if (afterFailure == before) {
      EXPECT_EQ(failed.outcome, ProgressSave::Outcome::Failed) << at;
    }

    // Killed at this operation: the next start finds one pair or the other.
    restore();
    // The kill must hit a child, so that the test itself lives on to recover and compare. The
    // child leaves by _exit, never returning into the test runner.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      hookState = {};
      hookState.stopAt = at;
      platform::setFileOperationHook(countAndStop);
      keepPassedLevel({4, 0}, sprite(400), "new replay");
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // A child that was not killed exits normally, which would mean that operation was never
    // reached.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the write ran to its end at " << at;
    recoverProgress();
    const Pair afterKill = pairNow();
    EXPECT_TRUE(afterKill == before || afterKill == after) << "killed at operation " << at;
    // After recovery only the starting files, the pair, the journal and the lock may remain; any
    // temporary file is an error.
    for (const auto& entry : fs::directory_iterator("levels")) {
      const std::string name = entry.path().filename().string();
      EXPECT_TRUE(files.count(name) || name == "progress.journal" || name == "progress.lock" ||
                  name == "best-4.zrp" || name == "progress.txt")
          << name << " left behind after a kill at " << at;
    }
  }
}

TEST(AttemptTally, CountsMovesAndPushesInCellsAndPressesInGridLevels) {
  World world;
  world.setUpEmptyWorld();
  world.goalMode = 1;
  world.actorCount = 1;
  world.actor(0).kind = Player;
  world.actor(0).x = 64;
  world.actor(0).y = 32;
  AttemptTally tally = tallyOf(world);
  // Walks right a cell and a quarter (its middle crosses one cell boundary),
  // then pushes a crate from its boundary on for 40 pixels.
  for (int k = 0; k < 40; ++k) {
    ++world.actor(0).x;
    countTick(tally, world);
  }
  for (int k = 0; k < 40; ++k) {
    ++world.actor(0).x;
    // Without this the push events of earlier ticks would still be there and be counted again.
    world.events.clear();
    noteEvent(world.events, EventKind::BlockPushed, 160 + k + 1, 32);
    countTick(tally, world);
  }
  world.events.clear();
  countTick(tally, world);
  // 40 + 40 + 1 ticks make 81. The middle goes from 80 to 160 and crosses 96, 128 and 160: 3
  // moves. The crate's 40 pixels are one cell of 32 and the start of another: 2 pushes.
  EXPECT_EQ(resultOf(tally), goal(81, 3, 2));

  World board;
  board.setUpEmptyWorld();
  board.gridMode = 1;
  AttemptTally keys = tallyOf(board);
  // Pairs of left and up. Left goes down in the first tick and both go down in the fourth, which
  // makes 3 presses; a key still held is not counted again.
  const int held[][2] = {{1, 0}, {1, 0}, {0, 0}, {1, 1}, {0, 1}, {0, 0}};
  for (const auto& [left, up] : held) {
    board.keys[keyLeft] = left;
    board.keys[keyUp] = up;
    countTick(keys, board);
  }
  EXPECT_EQ(resultOf(keys), grid(6, 3));
}

TEST(Catalogue, ReadsWhatItWritesAndSkipsBrokenLines) {
  Catalogue catalogue;
  catalogue.levels.push_back({{1, 0}, "First Ladder", "climb the tower", 1326, std::nullopt, std::nullopt});
  catalogue.levels.push_back({{2, 0}, "Round the Corner", "", 165, 6, 3});
  // A tab or line break would split the line, so both come back as spaces, and this level is
  // compared by its texts below.
  catalogue.levels.push_back({{2, 5}, "Tab\there", "and\nbreak", std::nullopt, std::nullopt, std::nullopt});
  // Two broken lines follow: one without a level number, one with too few columns.
  const Catalogue read = parseCatalogue(catalogueText(catalogue) + "x\t0\t-\t-\t-\tBad\t\n3\t0\t1\n");
  ASSERT_EQ(read.levels.size(), 3u);
  EXPECT_EQ(read.levels[0], catalogue.levels[0]);
  EXPECT_EQ(read.levels[1], catalogue.levels[1]);
  EXPECT_EQ(read.levels[2].title, "Tab here");
  EXPECT_EQ(read.levels[2].idea, "and break");
  EXPECT_TRUE(parseCatalogue("no catalogue\n1\t0\t-\t-\t-\tA\tB\n").levels.empty());
}

TEST(Catalogue, TheTitleOfTheLevelPlayed) {
  Catalogue catalogue;
  catalogue.levels.push_back({{1, 3}, "From the catalogue", "", std::nullopt, std::nullopt, std::nullopt});
  World world;
  world.setUpEmptyWorld();
  world.gridMode = 1;
  // subLevel counts from 0 and the key's record from 1, so 2 finds {1, 3}.
  world.subLevel = 2;
  EXPECT_EQ(levelTitleOf(world, catalogue), "From the catalogue");
  world.subLevel = 3;
  const std::string own = "  Own Title\x01";
  std::copy(own.begin(), own.end(), world.board.begin() + TitleOffset);
  EXPECT_EQ(levelTitleOf(world, catalogue), "Own Title");
  // The title bytes are still on the board, but outside grid mode they are not read as a title.
  world.gridMode = 0;
  EXPECT_EQ(levelTitleOf(world, catalogue), "");
}

}  // namespace
}  // namespace zandrix
