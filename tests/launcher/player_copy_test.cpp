/*
 * Builds a small installed tree in a temporary folder, lets refreshPlayerCopy bring the player's
 * folder up to date and reads the files back. The tests follow a first start, a later start with
 * changed files and saves, a start with nothing to do, and one that can't succeed. The last test
 * checks how isInstalledTree tells an installed tree from a portable one.
 */
#include "launcher/player_copy.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace zandrix {
namespace {

namespace fs = std::filesystem;

void put(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  // The stream is a temporary, so the file is flushed and closed at the end of this statement and
  // the next step sees its full content.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// A file that can't be opened reads as an empty string, so a missing copy fails the comparison
// with its expected text.
std::string contentOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Gives each test a fresh installed tree with the program once at its root. The player folder
// isn't created, so the first refresh has to make it.
class PlayerCopyTest : public testing::Test {
 protected:
  void SetUp() override {
    // A folder of this test's own, never a fixed name.
    std::string name = (fs::temp_directory_path() / "zandrix-player-copy-XXXXXX").string();
    ASSERT_NE(mkdtemp(name.data()), nullptr);
    root_ = name;
    copy_.installed = root_ / "installed";
    copy_.player = root_ / "player";
    copy_.collections = {"lands", "sokoban"};
    copy_.gameProgram = "zandrix.exe";
    copy_.saveSlot = {"999999.bin", "user.bin"};
    put(copy_.installed / "start.exe", "launcher");
    put(copy_.installed / "zandrix.exe", "game v1");
    put(copy_.installed / "lands" / "levels" / "1.bin", "lands one");
    put(copy_.installed / "sokoban" / "levels" / "1.bin", "sokoban one");
  }
  void TearDown() override { fs::remove_all(root_); }

  // Reports the failure text and also returns the result, so a test can stop with ASSERT_TRUE when
  // its later checks would be pointless.
  bool refresh() {
    std::string failure;
    const bool done = refreshPlayerCopy(copy_, failure);
    EXPECT_TRUE(done) << failure;
    return done;
  }

  fs::path root_;
  PlayerCopy copy_;
};

TEST_F(PlayerCopyTest, AFirstStartGivesEveryCollectionItsProgramAndLevels) {
  ASSERT_TRUE(refresh());
  for (const char* collection : {"lands", "sokoban"}) {
    SCOPED_TRACE(collection);
    EXPECT_EQ(contentOf(copy_.player / collection / "zandrix.exe"), "game v1");
  }
  EXPECT_EQ(contentOf(copy_.player / "lands" / "levels" / "1.bin"), "lands one");
  EXPECT_EQ(contentOf(copy_.player / "sokoban" / "levels" / "1.bin"), "sokoban one");
}

TEST_F(PlayerCopyTest, ALaterStartUpdatesWhatChangedAndNeverTouchesASave) {
  ASSERT_TRUE(refresh());
  put(copy_.player / "lands" / "levels" / "999999.bin", "my save");
  put(copy_.player / "lands" / "levels" / "USER.BIN", "my level");
  // The new text is as long as the old one, so comparing file sizes alone would miss this change.
  put(copy_.installed / "zandrix.exe", "game v2");
  put(copy_.installed / "lands" / "levels" / "2.bin", "lands two");
  // A save slot file in the installed tree (it should hold none) stays out.
  put(copy_.installed / "lands" / "levels" / "999999.bin", "someone else's save");
  ASSERT_TRUE(refresh());
  EXPECT_EQ(contentOf(copy_.player / "lands" / "zandrix.exe"), "game v2");
  EXPECT_EQ(contentOf(copy_.player / "lands" / "levels" / "2.bin"), "lands two");
  EXPECT_EQ(contentOf(copy_.player / "lands" / "levels" / "999999.bin"), "my save");
  EXPECT_EQ(contentOf(copy_.player / "lands" / "levels" / "USER.BIN"), "my level");
  EXPECT_FALSE(fs::exists(copy_.player / "lands" / "levels" / "999999.bin.new"));
}

TEST_F(PlayerCopyTest, UnchangedFilesAreNotWrittenAgain) {
  ASSERT_TRUE(refresh());
  const fs::path level = copy_.player / "lands" / "levels" / "1.bin";
  // Set back an hour so that a rewrite would show clearly; two writes in quick succession could
  // carry the same time. The copy is now older than its installed file, and equal content must
  // still leave it alone.
  const auto old = fs::last_write_time(level) - std::chrono::hours(1);
  fs::last_write_time(level, old);
  ASSERT_TRUE(refresh());
  EXPECT_EQ(fs::last_write_time(level), old);
}

TEST_F(PlayerCopyTest, AnUnwritablePlayerFolderIsReportedNotIgnored) {
  // A regular file in the folder's place blocks the copy even for a user whom file permissions
  // wouldn't stop.
  put(copy_.player, "a file where the folder belongs");
  std::string failure;
  EXPECT_FALSE(refreshPlayerCopy(copy_, failure));
  EXPECT_NE(failure.find("player"), std::string::npos) << failure;
}

TEST_F(PlayerCopyTest, OnlyAFolderWithTheProgramBesideTheLauncherIsAnInstalledTree) {
  EXPECT_TRUE(isInstalledTree(copy_.installed));
  // The portable tree: a game program in each collection's folder.
  put(root_ / "portable" / "start.exe", "launcher");
  put(root_ / "portable" / "lands" / "zandrix.exe", "game");
  EXPECT_FALSE(isInstalledTree(root_ / "portable"));
  // A program beside the launcher isn't enough while a collection's folder holds one of its own.
  // In the installed tree above it lies only at the root.
  put(root_ / "portable" / "zandrix.exe", "game");
  EXPECT_FALSE(isInstalledTree(root_ / "portable"));
  // A folder that doesn't exist gives false rather than an exception.
  EXPECT_FALSE(isInstalledTree(root_ / "nowhere"));
}

}  // namespace
}  // namespace zandrix
