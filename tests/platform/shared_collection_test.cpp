// An installed collection: the player's folder in front of the shipped one.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/files/files.h"
#include "tests/support/scratch_folder.h"

namespace zandrix::testing {
namespace {

namespace fs = std::filesystem;

void put(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// What a read of path finds, or "-" when nothing can be opened.
std::string readThrough(const std::string& path) {
  std::string whyNot;
  const auto text = platform::readWholeFile(path, 1024, whyNot);
  return text ? *text : "-";
}

class SharedCollection : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch.made());
    put(scratch / "installed/levels/1.bin", "shipped 1");
    put(scratch / "installed/levels/2.bin", "shipped 2");
    put(scratch / "installed/levels/pictures/a.png", "picture");
    put(scratch / "installed/replay-1-1.zrp", "shipped replay");
    put(scratch / "installed/secret", "outside levels");
    put(scratch / "player/levels/1.bin", "mine");
    here = fs::current_path();
    fs::current_path(scratch / "player");
    platform::setSharedCollectionFolder((scratch / "installed").string());
  }
  void TearDown() override {
    platform::setSharedCollectionFolder("");
    fs::current_path(here);
  }
  ScratchFolder scratch{"shared-collection"};
  fs::path here;
};

TEST_F(SharedCollection, ReadsThePlayersFileFirstThenTheShippedOneBelowLevelsOnly) {
  struct Case {
    const char* path;
    const char* found;
  };
  const Case cases[] = {
      {"levels\\1.bin", "mine"},
      {"levels\\2.bin", "shipped 2"},
      {"levels/2.bin", "shipped 2"},
      {"levels\\pictures\\a.png", "picture"},
      {"levels\\999999.bin", "-"},
      {"replay-1-1.zrp", "-"},
      {"levels\\..\\secret", "-"},
      {"levels\\.\\2.bin", "-"},
      {"levels", "-"},
      {"levelsX\\2.bin", "-"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(readThrough(c.path), c.found) << c.path;
    EXPECT_EQ(platform::fileExists(c.path), std::string(c.found) != "-") << c.path;
  }
}

TEST_F(SharedCollection, WritesStayInThePlayersFolderAndThenShadowTheShippedFile) {
  platform::File file = platform::File::open("levels\\2.bin", platform::File::Mode::Write);
  ASSERT_TRUE(file.isOpen());
  file.write("changed", 7);
  ASSERT_TRUE(file.close());
  EXPECT_EQ(readThrough("levels\\2.bin"), "changed");
  std::ifstream shipped(scratch / "installed/levels/2.bin");
  std::string text;
  std::getline(shipped, text);
  EXPECT_EQ(text, "shipped 2");
}

TEST_F(SharedCollection, AnythingInThePlayersFolderHidesTheShippedFile) {
  // A link that leads nowhere is the player's; it is not read past.
  ASSERT_EQ(::symlink("nowhere", "levels/2.bin"), 0);
  EXPECT_EQ(readThrough("levels\\2.bin"), "-");
}

TEST_F(SharedCollection, WithoutASharedFolderOnlyTheWorkingFolderIsRead) {
  platform::setSharedCollectionFolder("");
  EXPECT_EQ(readThrough("levels\\1.bin"), "mine");
  EXPECT_EQ(readThrough("levels\\2.bin"), "-");
}

}  // namespace
}  // namespace zandrix::testing
