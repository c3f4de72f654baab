/*
 * Compiles level and pack sources from text and checks the results. The main test goes the full
 * way: source to World, World to level file, and file back through loadLevel, so compiler, writer
 * and loader must agree. A table of faulty sources checks the text and line number of each error.
 * The pack test covers both the record written in the source and those generated to fill the pack,
 * and the last test checks that tile characters convert back to their codes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

#include "game/levels/levels.h"
#include "tests/support/fake_platform.h"
#include "tools/zandrix-level/level_source.h"

namespace zandrix {
namespace {

namespace fs = std::filesystem;

class LevelSource : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep tests apart when several run at the same time, since
    // they would otherwise overwrite each other's sources.
    dir_ = fs::temp_directory_path() / ("zandrix-level-test-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // loadLevel looks for its file in this folder, and the fault table also uses it as an include
    // that is a directory.
    fs::create_directories(dir_ / "levels");
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Replaces a file of the same name and returns its full path, which the compile functions take.
  std::string write(const std::string& name, const std::string& text) {
    fs::path path = dir_ / name;
    std::ofstream(path) << text;
    return path.string();
  }

  fs::path dir_;
};

// One picture of 32 by 32 pixels. Only the first 30 pixels of its last row are empty; the two
// solid ones at the right end still make the block reach down to row 31, the bottom value expected
// after loading.
const char* const pictures =
    "colour . none\n"
    "colour # 102030\n"
    "picture full\n"
    "################################\n"
    "################################\n"
    "################################\n"
    "################################\n"
    "################################\n"
    "################################\n"
    "################################\n"
    "################################\n"
    "################################\n"
    "################################\n"
    "################################\n"
    "################################\n"
    "################################\n"
    "################################\n"
    "################################\n"
    "################################\n"
    "################################\n"
    "################################\n"
    "################################\n"
    "################################\n"
    "################################\n"
    "################################\n"
    "################################\n"
    "################################\n"
    "################################\n"
    "################################\n"
    "################################\n"
    "################################\n"
    "################################\n"
    "################################\n"
    "################################\n"
    "..............................##\n"
    "end\n";

TEST_F(LevelSource, CompiledLevelLoadsAsWritten) {
  write("pictures.zls", pictures);
  std::string source = write("1.zls",
                             "mode goal\n"
                             "include pictures.zls\n"
                             "legend # full Pushable\n"
                             "map\n"
                             "#\n"
                             "\n\n\n\n\n\n\n\n\n\n\n\n\n"
                             "                   #\n"
                             "end\n"
                             "row full 64 100 3 Loose\n"
                             "block full 10 20 Teleport target=300,40\n"
                             "actor Player 96 200 health=70 patrons=5 period=2\n"
                             "  anim 0 full full\n"
                             "end\n");
  auto world = std::make_unique<World>();
  level_source::compileNative(source, *world);
  // Two blocks from the map, three from the row and one from the block line. They are stored in
  // source order: 0 and 1, 2 to 4, then 5.
  ASSERT_EQ(world->blockCount, 6);
  ASSERT_EQ(world->actorCount, 1);
  // The source says Player under "mode goal". The kind is changed on compiling, and loading turns
  // it back into Player, as checked further down.
  EXPECT_EQ(world->actor(0).kind, GoalPlayer);  // stored as the mode's kind

  ASSERT_EQ(writeLevelFile(*world, (dir_ / "levels" / "1.bin").string()), 1);
  testing::FakePlatform fake;
  fs::path previous = fs::current_path();
  // loadLevel is given only a number and finds levels/1.bin from the working directory, so that
  // must be the test's folder during the call.
  fs::current_path(dir_);
  auto loaded = std::make_unique<World>();
  loadLevel(*loaded, 1);
  // Put back before the checks, so a failing assertion can't leave the process in a folder that
  // TearDown deletes.
  fs::current_path(previous);

  // The loader shows no message box when the file is accepted.
  EXPECT_TRUE(fake.boxes.empty());
  EXPECT_EQ(loaded->goalMode, 1);
  ASSERT_EQ(loaded->blockCount, 6);
  EXPECT_EQ(loaded->block(0).x, 0);
  EXPECT_EQ(loaded->block(0).flags, Pushable);
  EXPECT_EQ(loaded->block(1).x, 608);
  EXPECT_EQ(loaded->block(1).y, 448);
  // The row starts at 64 and its blocks are 32 apart: 64, 96, 128.
  EXPECT_EQ(loaded->block(3).x, 96);  // the row's second block
  EXPECT_EQ(loaded->block(3).flags, Loose);
  EXPECT_EQ(loaded->block(5).targetX, 300);
  EXPECT_EQ(loaded->block(5).bottom, 31);
  // The colour 102030 has red 10, green 20 and blue 30. With red in the low byte and full alpha on
  // top this becomes FF302010.
  EXPECT_EQ(loaded->block(5).image.pixel(0, 0), 0xFF302010u);  // red in the low byte
  const Actor& player = loaded->actor(0);
  EXPECT_EQ(player.kind, Player);
  EXPECT_EQ(player.health, 70);
  EXPECT_EQ(player.patrons, 5);
  EXPECT_EQ(player.animPeriod, 2);
  // The animation names two pictures, so its frames are 0 and 1.
  EXPECT_EQ(player.animations[0].lastFrame, 1);
  EXPECT_EQ(player.animations[3].lastFrame, 1);  // left out: shows animation 0
}

TEST_F(LevelSource, FaultsNameTheirLine) {
  write("pictures.zls", pictures);
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"include pictures.zls\nblock full 10\n", ":2: blocks take picture x y"},
      {"include pictures.zls\nblock nothing 0 0\n", ":2: no picture 'nothing'"},
      {"include pictures.zls\nblock full 0 0 Sticky\n", ":2: unknown flag 'Sticky'"},
      {"include pictures.zls\nblock full 700 0\n", ":2: '700' lies outside -32..672"},
      {"mode sideways\n", ":1: mode takes side, goal or topdown"},
      {"include pictures.zls\nactor Ghost 0 0\nend\n", ":2: unknown kind 'Ghost'"},
      {"include pictures.zls\nactor Player 0 0\n", ":2: actor needs its end"},
      {"include pictures.zls\nblock full 0 0\n", "at least one block and one actor"},
      // A row or column ends where a single block may still stand.
      {"include pictures.zls\nrow full 640 0 3\n", ":2: the row leaves the play area: its last block would be at 704,0"},
      {"include pictures.zls\ncolumn full 0 480 3\n", ":2: the column leaves the play area: its last block would be at 0,544"},
      {"include pictures.zls\n\ncolumn full 0 -32 19\n", ":3: the column leaves the play area: its last block would be at 0,544"},
      {"include pictures.zls\nrow full -32 0 1024\n", ":2: the row leaves the play area"},
      // Sources are regular files of sane size.
      {"include /dev/zero\n", ":1: /dev/zero: is not a regular file"},
      {"\ninclude levels\n", "levels: is not a regular file"},
      {"include huge.zls\n", "huge.zls: is larger than 4 MiB"},
      {"include six.zls\n", "the sources with their includes exceed 16 MiB"},
      {"include missing.zls\n", "missing.zls: cannot be read"},
  };
  // One line of blanks, 3 MiB long, taken six times over.
  fs::resize_file(write("huge.zls", ""), 4 * 1024 * 1024 + 1);
  // Each include stays below the 4 MiB limit for one file, but six of them add up to 18 MiB and
  // pass the 16 MiB limit for all sources together. This way the second limit is reached without
  // the first.
  write("three.zls", std::string(3 * 1024 * 1024, ' '));
  std::string six;
  for (int i = 0; i < 6; ++i) six += "include three.zls\n";
  write("six.zls", six);
  for (const Case& c : cases) {
    std::string source = write("bad.zls", c.text);
    // A new World for each case, so nothing left from one failed compile can affect the next.
    auto world = std::make_unique<World>();
    try {
      level_source::compileNative(source, *world);
      // Reached only if the compile didn't throw. The loop goes on, so one run reports all the
      // cases that fail.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const level_source::SourceError& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos)
          << error.what() << " for " << c.text;
    }
  }
}

TEST_F(LevelSource, PackSourceFillsEveryRecord) {
  std::string row = "=" + std::string(58, '.') + "=";
  std::string board = std::string(60, '=') + "\n";
  // The player stands in column 1 and two infotrons in columns 2 and 4. The line is 5 + 54 + 1 =
  // 60 characters wide, like the others, and 24 lines make up the board.
  board += "=@+.+" + std::string(54, '.') + "=\n";
  for (int r = 2; r < 23; ++r) board += row + "\n";
  board += std::string(60, '=') + "\n";
  std::string source = write("pack.zgs", "level \"Two\" gravity=1 needed=all\n" + board + "end\n");
  auto pack = std::make_unique<GridPack>();
  level_source::compilePack(source, *pack);
  EXPECT_EQ((*pack)[60 + 1], PlayerTile);
  // "needed=all" is turned into the number of infotrons on the board, here 2.
  EXPECT_EQ((*pack)[InfotronsNeededOffset], 2);
  EXPECT_EQ((*pack)[GravityOffset], 1);
  // Reads up to the first zero byte, so this also needs the title to be terminated right after its
  // text.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&(*pack)[TitleOffset])), "Two");
  // Every generated record has exactly one player and an exit, and asks for
  // no more infotrons than it holds.
  for (int i = 1; i < GridPackLevels; ++i) {
    // Records follow each other at intervals of GridLevelSize. Record 0 came from the source, so
    // the loop starts at 1 with the generated ones.
    const uint8_t* level = &(*pack)[static_cast<size_t>(i) * GridLevelSize];
    int players = 0, exits = 0, infotrons = 0;
    for (int cell = 0; cell < GridCells; ++cell) {
      players += level[cell] == PlayerTile;
      exits += level[cell] == ExitDoor;
      infotrons += level[cell] == Infotron;
    }
    EXPECT_EQ(players, 1) << i;
    EXPECT_EQ(exits, 1) << i;
    EXPECT_LE(level[InfotronsNeededOffset], infotrons) << i;
    // Together with the check above this keeps the goal between 1 and what the level holds.
    EXPECT_GT(level[InfotronsNeededOffset], 0) << i;
    // The corridor along row 1 and down column 58 leads to the exit, and no
    // enemy stands beside it.
    for (int c = 1; c < GridColumns - 1; ++c) {
      EXPECT_NE(level[60 + c], Wall) << i;
      EXPECT_NE(level[60 + c], Ball) << i;
    }
    for (int r = 1; r < GridRows - 2; ++r) EXPECT_NE(level[r * 60 + 58], Wall) << i;
    for (int cell = 0; cell < GridCells; ++cell) {
      int r = cell / 60, c = cell % 60;
      // Covers the corridor with its neighbours on both sides: rows 0 to 2 around row 1, and
      // columns 57 to 59 around column 58. Cell 125, for example, is row 2, column 5, and counts
      // as beside it.
      bool besideCorridor = (r <= 2 && c >= 1) || (c >= 57 && r <= 22);
      if (besideCorridor) {
        EXPECT_TRUE(level[cell] != StarEnemy && level[cell] != OrbEnemy) << i;
      }
    }
  }
}

TEST(TileCharacters, RoundTrip) {
  // An int, because a uint8_t would wrap from 255 to 0 and the loop would never end.
  for (int code = 0; code < 256; ++code) {
    char ch = level_source::tileCharacter(static_cast<uint8_t>(code));
    // The question mark stands for codes without a character of their own, so it can't be
    // converted back. For the others, the round trip also proves that no two codes share a
    // character.
    if (ch == '?') continue;
    uint8_t back = 0;
    ASSERT_TRUE(level_source::tileFromCharacter(ch, back));
    EXPECT_EQ(back, code);
  }
}

}  // namespace
}  // namespace zandrix
