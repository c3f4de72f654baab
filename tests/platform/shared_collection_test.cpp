// An installed collection: the player's folder in front of the shipped one.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include <gtest/gtest.h>

#include "platform/files/files.h"

namespace zandrix::testing {
namespace {

namespace fs = std::filesystem;

// Builds an installed folder and a player's folder side by side, makes the player's the working
// folder, and reads relative paths through the platform layer. A read tries the working folder
// first and falls back to the installed one only for names below levels that are not excluded. The
// fixture sets up both folders and the process-wide state for each test, and undoes that state
// before the scratch folder is deleted.
void put(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// What a read of path finds, or "-" when nothing can be opened.
std::string readThrough(const std::string& path) {
  std::string whyNot;
  const auto text = platform::readWholeFile(path, 1024, whyNot);
  // Every refusal becomes "-", while an empty file would still give an empty text.
  return text ? *text : "-";
}

// A folder of the test's own, on every system the tests run on.
class Scratch {
 public:
  Scratch() {
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    path_ = fs::temp_directory_path() / ("zandrix-shared-collection-" + std::to_string(stamp));
    fs::create_directories(path_);
  }
  ~Scratch() {
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  fs::path operator/(const fs::path& name) const { return path_ / name; }

 private:
  fs::path path_;
};

class SharedCollection : public ::testing::Test {
 protected:
  void SetUp() override {
    put(scratch / "installed/levels/1.bin", "shipped 1");
    put(scratch / "installed/levels/2.bin", "shipped 2");
    put(scratch / "installed/levels/pictures/a.png", "picture");
    put(scratch / "installed/replay-1-1.zrp", "shipped replay");
    put(scratch / "installed/secret", "outside levels");
    put(scratch / "installed/levels/999999.bin", "shipped by mistake");
    put(scratch / "player/levels/1.bin", "mine");
    here = fs::current_path();
    // Works only after the puts above, since writing the player's 1.bin is what creates this
    // folder.
    fs::current_path(scratch / "player");
    // The excluded name is given with a backslash, yet it must also stop a read of
    // levels/999999.bin.
    platform::setSharedCollectionFolder((scratch / "installed").string(), {"levels\\999999.bin"});
  }
  void TearDown() override {
    platform::setSharedCollectionFolder("");
    // Must come before scratch is destroyed: some systems refuse to delete a process's working
    // folder.
    fs::current_path(here);
  }
  Scratch scratch;
  fs::path here;
};

// The refused names mostly point at something real, so "-" shows a rule at work: levels\..\secret
// would lead to installed/secret, and the replay lies in the installed folder but outside levels.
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
      {"levels\\999999.bin", "-"},  // the player's own, never the shipped folder's
      {"levels/999999.bin", "-"},
      {"replay-1-1.zrp", "-"},
      {"levels\\..\\secret", "-"},
      {"levels\\.\\2.bin", "-"},
      {"levels", "-"},
      {"levelsX\\2.bin", "-"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(readThrough(c.path), c.found) << c.path;
    // The existence check has to agree with the read, so the folder levels does not count as a
    // file.
    EXPECT_EQ(platform::fileExists(c.path), std::string(c.found) != "-") << c.path;
  }
}

TEST_F(SharedCollection, WritesStayInThePlayersFolderAndThenShadowTheShippedFile) {
  platform::File file = platform::File::open("levels\\2.bin", platform::File::Mode::Write);
  ASSERT_TRUE(file.isOpen());
  file.write("changed", 7);
  // Closed before the read below, so that the written bytes are there to be found.
  ASSERT_TRUE(file.close());
  EXPECT_EQ(readThrough("levels\\2.bin"), "changed");
  // Opened by its full path with a plain stream, which goes round the lookup and sees the
  // installed file itself.
  std::ifstream shipped(scratch / "installed/levels/2.bin");
  std::string text;
  std::getline(shipped, text);
  EXPECT_EQ(text, "shipped 2");
}

TEST_F(SharedCollection, AnythingInThePlayersFolderHidesTheShippedFile) {
  // A link that leads nowhere is the player's; it is not read past.
  std::error_code error;
  // The link lands in the player's levels folder, under a name the installed folder does have.
  fs::create_symlink("nowhere", "levels/2.bin", error);
  if (error) GTEST_SKIP() << "this system makes no links: " << error.message();
  EXPECT_EQ(readThrough("levels\\2.bin"), "-");
}

TEST_F(SharedCollection, WithoutASharedFolderOnlyTheWorkingFolderIsRead) {
  platform::setSharedCollectionFolder("");
  EXPECT_EQ(readThrough("levels\\1.bin"), "mine");
  EXPECT_EQ(readThrough("levels\\2.bin"), "-");
}

}  // namespace
}  // namespace zandrix::testing
