/*
 * Checks how an installed game is started and how a player's folder is moved on from an older
 * launcher's copies. The first tests need only paths: they compare the command lines and working
 * directories built from an InstalledGame. The others build small trees in a scratch folder, let
 * isInstalledTree, takeOverOldCopy or makePlayerFolders work on them, and look at what is on disk
 * afterwards. File contents are short texts, since only their equality and the markers inside them
 * matter.
 */
#include "launcher/installed_game.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/scratch_folder.h"

namespace zandrix {
namespace {

namespace fs = std::filesystem;
using testing::ScratchFolder;

// Writes a whole file, replacing an old one and making its parent folders. The stream is a
// temporary, so it is closed and the text is on disk before the next statement runs.
void put(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

TEST(InstalledGame, EachButtonStartsTheOneProgramWithItsShippedCollectionInThePlayersFolder) {
  InstalledGame game;
  game.program = "/usr/games/zandrix";
  game.shared = "/usr/share/games/my zandrix";
  const LaunchTargets targets = installedLaunchTargets(game);
  EXPECT_EQ(targets[0].buttonId, LandsButton);
  // Both paths are quoted, so the space in "my zandrix" does not split the argument.
  EXPECT_EQ(targets[0].commandLine, "\"/usr/games/zandrix\" --data \"/usr/share/games/my zandrix/lands\"");
  // Relative: just the collection's name, with the player's folder left for the caller to put in
  // front.
  EXPECT_EQ(targets[0].workingDirectory, "lands");
  EXPECT_EQ(targets[2].buttonId, SupaplexButton);
  EXPECT_EQ(targets[2].commandLine, "\"/usr/games/zandrix\" --data \"/usr/share/games/my zandrix/supaplex\"");
  EXPECT_EQ(targets[2].workingDirectory, "supaplex");
}

TEST(InstalledGame, AReplayPlaysInThePlayersFolderOfTheCollectionItNames) {
  InstalledGame game;
  game.program = "/usr/games/zandrix";
  game.shared = "/usr/share/games/zandrix";
  const std::optional<LaunchTarget> target = installedReplayTarget(game, "sokoban", "/home/me/my replay.zrp");
  ASSERT_TRUE(target);
  EXPECT_EQ(target->commandLine,
            "\"/usr/games/zandrix\" --data \"/usr/share/games/zandrix/sokoban\" --replay \"/home/me/my replay.zrp\"");
  EXPECT_EQ(target->workingDirectory, "sokoban");
  // The name has to be exactly that of a collection. It comes with the replay and ends up in
  // paths, so "../lands" must give no target instead of being joined on.
  for (const char* name : {"", "levels", "../lands", "Sokoban2"}) {
    EXPECT_FALSE(installedReplayTarget(game, name, "/r.zrp")) << name;
  }
}

TEST(InstalledGame, OnlyAFolderWithTheProgramBesideTheLauncherIsAnInstalledTree) {
  ScratchFolder root("installed-tree");
  ASSERT_TRUE(root.made());
  put(root / "installed/start.exe", "launcher");
  put(root / "installed/zandrix.exe", "game");
  put(root / "installed/lands/levels/1.bin", "one");
  EXPECT_TRUE(isInstalledTree(root / "installed"));
  // The portable tree: a game program in each collection's folder.
  put(root / "portable/start.exe", "launcher");
  put(root / "portable/lands/zandrix.exe", "game");
  EXPECT_FALSE(isInstalledTree(root / "portable"));
  put(root / "portable/zandrix.exe", "game");
  // A program beside the launcher is not enough: this tree still has one inside lands, and no
  // levels there.
  EXPECT_FALSE(isInstalledTree(root / "portable"));
  // A folder that does not exist is a plain no.
  EXPECT_FALSE(isInstalledTree(root / "nowhere"));
}

// What an older launcher left: a copy of the game in two collections, of the
// launcher beside them, and of the shipped levels beside the saved game.
class OldCopyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp makes gtest skip the test body, so no test works on a folder that
    // was not made.
    ASSERT_TRUE(scratch.made());
    game.program = scratch / "games/zandrix";
    game.shared = scratch / "share";
    game.player = scratch / "player";
    put(game.program, "game v2");
    put(scratch / "games/start", "launcher v2");
    put(game.shared / "lands/levels/1.bin", "lands one v2");
    put(game.shared / "lands/levels/1.zrp", "replay v2");
    put(game.shared / "sokoban/levels/1.bin", "sokoban one v2");
    for (const char* collection : {"lands", "sokoban"}) {
      // Differs from the installed "game v2" but carries the marker, which is how an old version
      // can still be recognised.
      put(game.player / collection / "zandrix", "game v1 Zandrix_Param");
      // Shares its name with a shipped level but not its content, so a copy from an older version
      // is covered too.
      put(game.player / collection / "levels/1.bin", "one v1");
      put(game.player / collection / "levels/999999.bin", "saved");
      // Upper case on disk, while the list of names to keep has user.bin.
      put(game.player / collection / "levels/USER.BIN", "7");
      put(game.player / collection / "levels/mine.bin", "made by the player");
    }
    put(game.player / "start", "launcher v1 The Zandrix launcher");
    old.programName = "zandrix";
    old.launcherName = "start";
    old.launcher = scratch / "games/start";
    old.programMarker = "Zandrix_Param";
    old.launcherMarker = "The Zandrix launcher";
    old.keep = {"999999.bin", "user.bin", "999999.journal"};
  }
  // symlink_status looks at the link itself, so a link whose target is gone still counts as there.
  // The error code form reports a missing path without throwing.
  bool has(const fs::path& relative) const {
    std::error_code error;
    return fs::symlink_status(game.player / relative, error).type() != fs::file_type::not_found;
  }
  ScratchFolder scratch{"old-copy"};
  InstalledGame game;
  OldCopy old;
};

TEST_F(OldCopyTest, CopiedProgramsAndLevelsGoTheSavedGameAndThePlayersOwnFilesStay) {
  takeOverOldCopy(game, old);
  // Levels go by their shipped name: 1.bin is removed in both collections, while mine.bin, which
  // no shipped level is called, stays.
  for (const char* gone : {"start", "lands/zandrix", "sokoban/zandrix", "lands/levels/1.bin", "sokoban/levels/1.bin"}) {
    EXPECT_FALSE(has(gone)) << gone;
  }
  for (const char* kept : {"lands/levels/999999.bin", "lands/levels/USER.BIN", "lands/levels/mine.bin",
                           "sokoban/levels/999999.bin", "sokoban/levels/mine.bin"}) {
    EXPECT_TRUE(has(kept)) << kept;
  }
  // Once taken over, a level of the player's under a shipped name stays.
  put(game.player / "lands/levels/1.bin", "changed by the player");
  // The first run removed the program copies, so this one meets a folder already taken over and
  // must not judge 1.bin by its name again.
  takeOverOldCopy(game, old);
  EXPECT_TRUE(has("lands/levels/1.bin"));
}

TEST_F(OldCopyTest, AProgramThatIsNotOursOrWasChangedStays) {
  // Still holds the marker but no longer matches the copy in lands. The marker alone does not
  // settle it, and both copies have to stay.
  put(game.player / "sokoban/zandrix", "game v1 Zandrix_Param, patched");
  // Has neither the launcher's marker nor the installed launcher's content.
  put(game.player / "start", "someone else's start");
  takeOverOldCopy(game, old);
  EXPECT_TRUE(has("lands/zandrix"));
  EXPECT_TRUE(has("sokoban/zandrix"));
  EXPECT_TRUE(has("start"));
  // The installed program's twin is ours, whatever the others are.
  put(game.player / "lands/zandrix", "game v2");
  takeOverOldCopy(game, old);
  EXPECT_FALSE(has("lands/zandrix"));
}

TEST_F(OldCopyTest, NothingIsRemovedThroughOrInPlaceOfALink) {
  put(scratch / "elsewhere/1.bin", "not ours");
  // The same content as the installed program, so following the link would make it look like a
  // copy to remove.
  put(scratch / "elsewhere/zandrix", "game v2");
  // create_symlink fails on a name that is taken, so the real file has to go first.
  fs::remove(game.player / "lands/levels/1.bin");
  fs::create_symlink(scratch / "elsewhere/1.bin", game.player / "lands/levels/1.bin");
  fs::remove(game.player / "sokoban/zandrix");
  fs::create_symlink(scratch / "elsewhere/zandrix", game.player / "sokoban/zandrix");
  takeOverOldCopy(game, old);
  EXPECT_TRUE(has("lands/levels/1.bin"));
  EXPECT_TRUE(has("sokoban/zandrix"));
  // Neither the links nor the files they point to may go.
  EXPECT_TRUE(fs::exists(scratch / "elsewhere/1.bin"));
  EXPECT_TRUE(fs::exists(scratch / "elsewhere/zandrix"));
}

TEST_F(OldCopyTest, MakesEveryCollectionsFolderButNotOverAFile) {
  std::string failure;
  EXPECT_TRUE(makePlayerFolders(game, failure)) << failure;
  // SetUp made nothing for supaplex, so this folder can only come from the call.
  EXPECT_TRUE(fs::is_directory(game.player / "supaplex/levels"));
  put(game.player / "supaplex2", "x");
  InstalledGame blocked = game;
  // The player's folder is now a regular file, below which nothing can be made. The call has to
  // return false and leave the file alone.
  blocked.player = game.player / "supaplex2";
  EXPECT_FALSE(makePlayerFolders(blocked, failure));
}

}  // namespace
}  // namespace zandrix
