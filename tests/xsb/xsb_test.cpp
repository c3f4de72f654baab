/*
 * Checks the Sokoban text notation in both directions: text is read into puzzles or refusals, a
 * puzzle is built into a level, and a level is turned back into a puzzle or into the pieces it was
 * made with. The reading tests run tables of cases through readPuzzles and compare the resulting
 * Collection, whose accepted puzzles and refused ones stand in separate lists. The level tests
 * build a World with the shared goal pieces, then look at its blocks and actor, send it through a
 * level file, or spoil it to see it turned down. Expected positions rest on cells of 32 units and
 * a board centred on 20 x 15 cells.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "game/levels/levels.h"
#include "game/xsb/xsb.h"
#include "tests/support/goal_pieces.h"

namespace zandrix::xsb {
namespace {

using Rows = std::vector<std::string>;

using testing::goalPieces;

TEST(XsbRead, PuzzlesTitlesAndSolutions) {
  const struct {
    const char* name;
    const char* text;
    // Titles, rows and solutions run in parallel, one entry for each expected puzzle, so a new
    // case must give all three the same length: the loop below takes its count from rows alone.
    std::vector<std::string> titles;
    // Rows are expected in cleaned form: '-' and '_' become blanks, trailing floor goes and a
    // shared indent is cut. "#_*_#" is thus expected as "# * #", and "####-  " as "####".
    std::vector<Rows> rows;
    // Run lengths are expected written out and the lines joined: "r" followed by "2R" gives "rRR".
    std::vector<std::string> solutions;
  } cases[] = {
      {"one puzzle with its comment title", "; First Steps\n#####\n#@$.#\n#####\n",
       {"First Steps"}, {{"#####", "#@$.#", "#####"}}, {""}},
      {"floor written as - and _, blanks and CR at line ends", "####-  \r\n#@$.#\r\n#_*_#\r\n#####\r\n",
       {""}, {{"####", "#@$.#", "# * #", "#####"}}, {""}},
      {"indented as a whole, player on a goal",
       "   #####\n   #+$ #\n   #####\n", {""}, {{"#####", "#+$ #", "#####"}}, {""}},
      {"two puzzles parted by a title line, solution below the rows",
       "Level 1\n#####\n#@$.#\n#####\nR\n\nLevel 2\n######\n#@ $.#\n######\nrR\n",
       {"Level 1", "Level 2"},
       {{"#####", "#@$.#", "#####"}, {"######", "#@ $.#", "######"}}, {"R", "rR"}},
      {"two puzzles parted by a blank line alone", "#####\n#@$.#\n#####\n\n#####\n#.$@#\n#####\n",
       {"", ""}, {{"#####", "#@$.#", "#####"}, {"#####", "#.$@#", "#####"}}, {"", ""}},
      {"Title and Solution lines after the board, run lengths, fields ignored",
       "; 1\n######\n#@ $.#\n######\nTitle: Short Walk\nAuthor: Someone\nSolution: r\n2R\n",
       {"Short Walk"}, {{"######", "#@ $.#", "######"}}, {"rRR"}},
      {"Title lines before each board", "Title: A\n#####\n#@$.#\n#####\nTitle: B\n#####\n#.$@#\n#####\n",
       {"A", "B"}, {{"#####", "#@$.#", "#####"}, {"#####", "#.$@#", "#####"}}, {"", ""}},
      {"a row without walls of its own, walled from above and below",
       "#####\n#@$.#\n# * #\n#####\n", {""}, {{"#####", "#@$.#", "# * #", "#####"}}, {""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Collection collection = readPuzzles(c.text);
    EXPECT_TRUE(collection.refused.empty()) << (collection.refused.empty() ? "" : describe(collection.refused[0]));
    // Ends the test on a wrong count, since the loop would otherwise index past the puzzles that
    // were read.
    ASSERT_EQ(collection.puzzles.size(), c.rows.size());
    for (size_t i = 0; i < c.rows.size(); ++i) {
      EXPECT_EQ(collection.puzzles[i].title, c.titles[i]);
      EXPECT_EQ(collection.puzzles[i].rows, c.rows[i]);
      EXPECT_EQ(collection.puzzles[i].solution, c.solutions[i]);
    }
  }
}

TEST(XsbRead, RefusalsNameTheirPlace) {
  const struct {
    const char* name;
    const char* text;
    int line;
    // Also counted from 1; 0 where the complaint is about no single character, such as a missing
    // player or unequal counts. Complaints about a whole puzzle then name its first row's line.
    int column;
    const char* reason;
  } cases[] = {
      {"a gap in the wall", "; T\n#####\n#@$. \n#####\n", 3, 5, "not closed by walls"},
      {"an open top", "## ##\n#@$.#\n#####\n", 1, 3, "not closed by walls"},
      {"a character of no notation", "#####\n#@$x#\n#####\n", 2, 4, "'x' is no Sokoban notation"},
      {"a tab in a row", "#####\n#@$.\t#\n#####\n", 2, 5, "no Sokoban notation"},
      {"two players", "######\n#@$.@#\n######\n", 2, 5, "second player"},
      {"no player", "#####\n# $.#\n#####\n", 1, 0, "no player"},
      {"unequal crates and goals", "######\n#@$$.#\n######\n", 1, 0, "2 crates but 1 goals"},
      {"no crates", "####\n#@ #\n####\n", 1, 0, "no crates"},
      {"wider than the screen", "######################\n#@$.                 #\n######################\n", 1,
       0, "larger than the 20 x 15"},
      {"a run length beyond any solution", "#####\n#@$.#\n#####\n999999999999r\n", 4, 0, "LURD string"},
      {"nothing but text", "hello\nworld\n", 1, 0, "holds no puzzle"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Collection collection = readPuzzles(c.text);
    EXPECT_TRUE(collection.puzzles.empty());
    ASSERT_EQ(collection.refused.size(), 1u);
    const Refusal& refusal = collection.refused[0];
    EXPECT_EQ(refusal.line, c.line);
    EXPECT_EQ(refusal.column, c.column);
    // Only a part of the reason is compared, so the wording around it may change.
    EXPECT_NE(refusal.reason.find(c.reason), std::string::npos) << describe(refusal);
  }
}

TEST(XsbRead, ARefusedPuzzleLeavesTheOthersRead) {
  const Collection collection = readPuzzles("; bad\n#####\n#@@.#\n#####\n\n; good\n#####\n#@$.#\n#####\n");
  ASSERT_EQ(collection.puzzles.size(), 1u);
  // The refused puzzle's title must not carry over to the one that follows it.
  EXPECT_EQ(collection.puzzles[0].title, "good");
  ASSERT_EQ(collection.refused.size(), 1u);
  EXPECT_EQ(describe(collection.refused[0]), "line 3, column 3: a second player stands here; a puzzle has one");
}

TEST(XsbRead, AFileBeyondTheLimitIsRefusedUnread) {
  // One byte over the limit, the smallest text that has to be refused for its size.
  const std::string text(MaxTextBytes + 1, '#');
  const Collection collection = readPuzzles(text);
  EXPECT_TRUE(collection.puzzles.empty());
  ASSERT_EQ(collection.refused.size(), 1u);
  EXPECT_NE(collection.refused[0].reason.find("4 MiB"), std::string::npos);
}

TEST(XsbLevel, BuildsTheCentredGoalModeLevel) {
  Puzzle puzzle;
  puzzle.rows = {"#####", "#+*$#", "#. ##", "####"};
  auto world = std::make_unique<World>();
  buildLevel(puzzle, goalPieces(), *world);
  EXPECT_EQ(world->goalMode, 1);
  EXPECT_EQ(world->fileVersion, 2);
  ASSERT_EQ(world->actorCount, 1);
  // 5 x 4 cells on 20 x 15: from column 7, row 5.
  EXPECT_EQ(world->actor(0).x, (7 + 1) * 32);
  EXPECT_EQ(world->actor(0).y, (5 + 1) * 32);
  EXPECT_EQ(world->actor(0).kind, Player);
  // 14 walls and 2 crates row by row, then the 3 goals.
  ASSERT_EQ(world->blockCount, 14 + 2 + 3);
  // Blocks 0 to 4 are the top wall and 5 the wall that opens row 1; the '+' adds no block in this
  // pass, as its goal comes later, so the '*' gets 6.
  EXPECT_EQ(world->block(6).flags, static_cast<uint32_t>(Pushable));  // '*' of row 1
  EXPECT_EQ(world->block(6).x, (7 + 2) * 32);
  // Goals let both the player and crates over them, and with 14 walls and 2 crates ahead of them
  // they start at block 16.
  for (int i = 16; i < 19; ++i) EXPECT_TRUE(world->block(i).has(ActorPass) && world->block(i).has(BlockPass));
  EXPECT_EQ(world->block(16).x, (7 + 1) * 32);  // the goal under the player comes first
}

// XSB -> level -> file -> level -> XSB gives the puzzle back.
TEST(XsbLevel, RoundTripThroughALevelFile) {
  // Already in the form the writer gives, with ';' titles, blanks for floor and no trailing ones,
  // because the last check compares the text itself. The indent in "Ring" stays, as other rows
  // start at the left edge.
  const std::string text =
      "; Storeroom\n#######\n# @  .#\n# *#$ #\n# $ $ #\n# ..  #\n#######\n\n"
      "; Ring\n  #####\n###   #\n#.@$  #\n### $.#\n#.##$ #\n# # . ##\n#$ *$$.#\n#   .  #\n########\n";
  const Collection read = readPuzzles(text);
  ASSERT_TRUE(read.refused.empty());
  ASSERT_EQ(read.puzzles.size(), 2u);
  // The process id keeps test runs going on at the same time out of each other's files.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("zandrix-xsb-test-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::vector<Puzzle> back;
  for (const Puzzle& puzzle : read.puzzles) {
    auto built = std::make_unique<World>();
    buildLevel(puzzle, goalPieces(), *built);
    const std::string file = (dir / "level.bin").string();
    ASSERT_EQ(writeLevelFile(*built, file), 1);
    // A fresh World, so that what is found in it can only have come from the file.
    auto loaded = std::make_unique<World>();
    ASSERT_TRUE(readLevelFile(*loaded, file));
    EXPECT_EQ(loaded->goalMode, 1);
    std::string whyNot;
    std::optional<Puzzle> again = puzzleOf(*loaded, puzzle.title, whyNot);
    ASSERT_TRUE(again) << whyNot;
    EXPECT_EQ(again->rows, puzzle.rows);
    back.push_back(*again);
  }
  std::filesystem::remove_all(dir);
  // The writer ends each puzzle with a blank line, the last one too, hence the one extra line end.
  EXPECT_EQ(writePuzzles(back), text + "\n");
}

TEST(XsbLevel, PiecesComeFromTheLevelAndItsPlayer) {
  Puzzle puzzle;
  puzzle.rows = {"#####", "#@$.#", "#####"};
  auto world = std::make_unique<World>();
  const Pieces pieces = goalPieces();
  buildLevel(puzzle, pieces, *world);
  std::string whyNot;
  const std::optional<Pieces> taken = piecesOf(*world, whyNot);
  ASSERT_TRUE(taken) << whyNot;
  EXPECT_TRUE(taken->wall.image.samePixels(pieces.wall.image));
  EXPECT_TRUE(taken->crate.image.samePixels(pieces.crate.image));
  EXPECT_TRUE(taken->goal.image.samePixels(pieces.goal.image));
  EXPECT_EQ(taken->player.animPeriod, 4);
  // The only change made to a level that was just accepted, so the refusal must come from the
  // mode.
  world->goalMode = 0;
  EXPECT_FALSE(piecesOf(*world, whyNot));
  EXPECT_EQ(whyNot, "the level is not in goal mode");
}

TEST(XsbLevel, ALevelThatIsNoPuzzleIsNotWritten) {
  Puzzle puzzle;
  puzzle.rows = {"#####", "#@$.#", "#####"};
  auto world = std::make_unique<World>();
  buildLevel(puzzle, goalPieces(), *world);
  std::string whyNot;
  // Cell edges lie at multiples of 32, so 5 fits no column.
  world->block(0).x = 5;  // off the cells
  EXPECT_FALSE(puzzleOf(*world, "", whyNot));
  EXPECT_NE(whyNot.find("off the cells"), std::string::npos);
  // Puts the corner back, as a board 5 wide starts at column (20 - 5) / 2 = 7, so that the next
  // refusal has a single cause.
  world->block(0).x = 7 * 32;
  // Blocks 0 to 4 are the top wall, 5 the left wall, 6 the crate, and 7 this wall. Moving it by
  // whole cells keeps it on the grid, so the check for closed walls is the one that must object.
  world->block(7).y += 3 * 32;  // the wall at the end of the player's row: the room opens
  EXPECT_FALSE(puzzleOf(*world, "", whyNot));
  EXPECT_NE(whyNot.find("not closed"), std::string::npos);
}

}  // namespace
}  // namespace zandrix::xsb
