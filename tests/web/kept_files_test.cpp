// The save slot's files kept beside the page's file system: restored before
// a game, and copied after every write, replace or removal.
#include "platform/web/kept_files.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace platform::web {
namespace {

namespace fs = std::filesystem;

// Each test works in its own temporary root with two folders side by side: live() for the files in
// play and kept() for their copies.
class KeptFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "zandrix-kept-XXXXXX").string();
    // mkdtemp puts the real name into pattern in place, so root_ is set only after it has
    // succeeded.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    fs::create_directory(live());
    fs::create_directory(kept());
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path live() const { return root_ / "levels"; }
  fs::path kept() const { return root_ / "kept"; }
  // Each call makes a new keeper, so a test holds on to one and calls restore() on it first.
  KeptFiles files() const { return KeptFiles(live().string(), kept().string(), {"slot.bin", "slot.sup"}); }

  static void write(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
  }
  // As the game writes a save: a new file renamed over the old one.
  static void replace(const fs::path& file, const std::string& bytes) {
    write(file.string() + ".tmp", bytes);
    fs::rename(file.string() + ".tmp", file);
  }
  // Gives nullopt for a file that cannot be opened and an empty string for one with no bytes; the
  // marker and removal steps below differ in just that.
  static std::optional<std::string> read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  fs::path root_;
};

TEST_F(KeptFilesTest, RestoreBringsBackWhatTheBrowserKeptAndNothingElse) {
  write(kept() / "slot.bin", "saved");
  write(live() / "slot.sup", "stale");  // not kept: not there after the restore
  write(live() / "1.bin", "level");     // not a save file: left alone
  KeptFiles keeper = files();
  keeper.restore();
  EXPECT_EQ(read(live() / "slot.bin"), "saved");
  EXPECT_EQ(read(live() / "slot.sup"), std::nullopt);
  EXPECT_EQ(read(live() / "1.bin"), "level");
  EXPECT_FALSE(keeper.keepChanged()) << "a restore is no change";
}

TEST_F(KeptFilesTest, EveryWriteReplaceAndRemovalIsKeptOnce) {
  KeptFiles keeper = files();
  keeper.restore();
  // The baseline for the steps: with nothing written since the restore there is nothing to copy.
  EXPECT_FALSE(keeper.keepChanged());

  struct Step {
    const char* what;
    // A plain function pointer, so the lambdas below capture nothing and get the live folder as an
    // argument.
    void (*act)(const fs::path& live);
    std::optional<std::string> keptBin;
    std::optional<std::string> keptSup;
  };
  // The steps build on each other, so their order matters. "one" and "two" are both three bytes
  // long, so the size alone cannot show that change.
  const std::vector<Step> steps = {
      {"first save", [](const fs::path& l) { replace(l / "slot.bin", "one"); }, "one", std::nullopt},
      {"marker", [](const fs::path& l) { write(l / "slot.sup", ""); }, "one", ""},
      {"same size again", [](const fs::path& l) { replace(l / "slot.bin", "two"); }, "two", ""},
      {"longer", [](const fs::path& l) { replace(l / "slot.bin", "three"); }, "three", ""},
      {"removal", [](const fs::path& l) { fs::remove(l / "slot.sup"); }, "three", std::nullopt},
  };
  for (const Step& step : steps) {
    step.act(live());
    EXPECT_TRUE(keeper.keepChanged()) << step.what;
    EXPECT_EQ(read(kept() / "slot.bin"), step.keptBin) << step.what;
    EXPECT_EQ(read(kept() / "slot.sup"), step.keptSup) << step.what;
    EXPECT_FALSE(keeper.keepChanged()) << step.what << ": kept once";
  }
  EXPECT_EQ(read(kept() / "slot.bin.new"), std::nullopt) << "no temporary file stays behind";
}

TEST_F(KeptFilesTest, ACopyThatFailsIsTriedAgainAndTheOldCopyStaysWhole) {
  KeptFiles keeper = files();
  keeper.restore();
  replace(live() / "slot.bin", "one");
  ASSERT_TRUE(keeper.keepChanged());

  replace(live() / "slot.bin", "two");
  // A folder where the temporary copy would go: no one can write that file.
  fs::create_directory(kept() / "slot.bin.new");
  // The live file did change, but no copy could be completed, so the answer is false and the kept
  // file still holds the first save.
  EXPECT_FALSE(keeper.keepChanged());
  EXPECT_EQ(read(kept() / "slot.bin"), "one");

  // Nothing is written to the live folder from here on, so a true answer can come only from the
  // failed copy still being due.
  fs::remove(kept() / "slot.bin.new");
  EXPECT_TRUE(keeper.keepChanged());
  EXPECT_EQ(read(kept() / "slot.bin"), "two");
}

TEST_F(KeptFilesTest, CopyWholeLeavesTheTargetAsItWasWhenTheSourceIsMissing) {
  write(kept() / "slot.bin", "old");
  // The missing source has to be noticed before the target is replaced, or the old bytes would be
  // lost.
  EXPECT_FALSE(copyWhole((live() / "missing").string(), (kept() / "slot.bin").string()));
  EXPECT_EQ(read(kept() / "slot.bin"), "old");
  EXPECT_TRUE(copyWhole((kept() / "slot.bin").string(), (live() / "copy").string()));
  EXPECT_EQ(read(live() / "copy"), "old");
}

}  // namespace
}  // namespace platform::web
