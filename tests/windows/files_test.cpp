// Files on Windows: backslash and slash paths alike, a replace that leaves
// the old content whole until the new is complete, and no writing into
// directories.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/files/files.h"
#include "platform/files/process.h"

namespace {

namespace fs = std::filesystem;

// Gives a test its own folder with an empty "levels" inside and makes it the working folder, so
// that the tests can use short relative paths.
class WindowsFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("zandrix-files-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The folder's name can come up again in a later run, so what a stopped run left behind goes
    // first; filesInLevels() depends on an empty start.
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "levels");
    previous_ = fs::current_path();
    fs::current_path(folder_);
  }
  void TearDown() override {
    // Windows does not remove a folder that is a process's working folder, so the test has to step
    // out of it first.
    fs::current_path(previous_);
    fs::remove_all(folder_);
  }
  // Binary mode keeps line ends as they are on disk. A file that cannot be opened reads as an
  // empty string.
  static std::string contentOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // A failed ASSERT returns from this helper only: the test is marked as failed, but its body
  // carries on after the call.
  static void write(const std::string& path, const std::string& text) {
    platform::ReplacingFile file = platform::ReplacingFile::open(path);
    ASSERT_TRUE(file.isOpen()) << path;
    ASSERT_EQ(file.write(text.data(), text.size()), text.size());
    ASSERT_TRUE(file.commit()) << path;
  }
  // Counts entries of every kind, so a leftover temporary file or journal raises the number.
  size_t filesInLevels() const {
    return static_cast<size_t>(std::distance(fs::directory_iterator(folder_ / "levels"), fs::directory_iterator()));
  }

  fs::path folder_;
  fs::path previous_;
};

TEST_F(WindowsFiles, AbsolutePathsJoinTheWorkingFolderWithBackslashes) {
  const std::string folder = fs::current_path().string();
  EXPECT_EQ(platform::absolutePath("replay-1-1.zrp"), folder + "\\replay-1-1.zrp");
  EXPECT_EQ(platform::absolutePath("levels\\1.zrp"), folder + "\\levels\\1.zrp");
  EXPECT_EQ(platform::absolutePath("C:\\games\\x.zrp"), "C:\\games\\x.zrp");
}

TEST_F(WindowsFiles, ReplaceCreatesThenReplacesAndLeavesNoTemporaryFile) {
  write("levels\\999999.bin", "first");
  EXPECT_EQ(contentOf(folder_ / "levels" / "999999.bin"), "first");
  // The same file spelled with a slash: a count of 1 afterwards shows that both spellings reach
  // one file.
  write("levels/999999.bin", "second, longer");
  EXPECT_EQ(contentOf(folder_ / "levels" / "999999.bin"), "second, longer");
  EXPECT_EQ(filesInLevels(), 1u);
  EXPECT_TRUE(platform::fileExists("levels\\999999.bin"));
}

TEST_F(WindowsFiles, AnAbandonedReplaceLeavesTheOldContent) {
  write("levels\\999999.bin", "kept");
  {
    // The block ends without commit(), so the destructor has to drop the four bytes and the
    // temporary file.
    platform::ReplacingFile file = platform::ReplacingFile::open("levels\\999999.bin");
    ASSERT_TRUE(file.isOpen());
    file.write("lost", 4);
  }
  EXPECT_EQ(contentOf(folder_ / "levels" / "999999.bin"), "kept");
  EXPECT_EQ(filesInLevels(), 1u);
}

TEST_F(WindowsFiles, DirectoriesAreNeitherReadNorWritten) {
  fs::create_directories(folder_ / "levels" / "7.bin");
  EXPECT_FALSE(platform::File::open("levels\\7.bin", platform::File::Mode::Read).isOpen());
  EXPECT_FALSE(platform::File::open("levels\\7.bin", platform::File::Mode::Write).isOpen());
  EXPECT_FALSE(platform::ReplacingFile::open("levels\\7.bin").isOpen());
  EXPECT_FALSE(platform::fileExists("levels\\7.bin"));
  // The missing folder is not created on the way; opening simply fails.
  EXPECT_FALSE(platform::ReplacingFile::open("missing\\1.bin").isOpen());
}

TEST_F(WindowsFiles, ReadsLengthsAndSkipsAsWritten) {
  write("levels\\1.bin", std::string(5000, 'x') + "end");
  platform::File file = platform::File::open("levels\\1.bin", platform::File::Mode::Read);
  ASSERT_TRUE(file.isOpen());
  EXPECT_EQ(file.length(), 5003);
  // skip() answers with the bytes it really passed: 5000 of 5003 here, and 0 below, where the end
  // is already reached.
  EXPECT_EQ(file.skip(5000), 5000u);
  // Zeroed and longer than the three bytes that arrive, so the text is terminated when it is
  // compared.
  char tail[8] = {};
  EXPECT_EQ(file.read(tail, sizeof tail), 3u);
  EXPECT_EQ(std::string(tail), "end");
  EXPECT_EQ(file.skip(10), 0u);
  EXPECT_TRUE(file.close());
}

// The second rename fails once: the first target, already new, gets its old
// content back, and nothing of the failed group stays.
int failSecondRenameOnce(platform::FileOperation operation, const std::string& path) {
  static bool failed = false;
  // Returning 0 lets the operation go ahead; any other value is the error it fails with.
  if (operation != platform::FileOperation::Rename || failed || path.find("b.bin") == std::string::npos) return 0;
  // Set before the failure is reported, so that renames of b.bin made while undoing the group go
  // through.
  failed = true;
  return EIO;
}

// Both files are filled before the single commit. The group is local, so by the time the caller
// looks at the folder its destructor has run as well, after a failed commit too. The pointers from
// add() are used only while the group lives.
bool commitGroup(const std::vector<std::string>& targets, const std::string& a, const std::string& b) {
  platform::ReplacingGroup group("levels\\journal");
  platform::ReplacingFile* first = group.add(targets[0]);
  platform::ReplacingFile* second = group.add(targets[1]);
  EXPECT_TRUE(first && second);
  if (!first || !second) return false;
  first->write(a.data(), a.size());
  second->write(b.data(), b.size());
  return group.commit();
}

TEST_F(WindowsFiles, AGroupReplacesAllItsTargetsOrNone) {
  const std::vector<std::string> targets = {"levels\\a.bin", "levels\\b.bin"};
  write(targets[0], "old a");
  write(targets[1], "old b");
  ASSERT_TRUE(commitGroup(targets, "new a", "new b"));
  EXPECT_EQ(contentOf(folder_ / "levels" / "a.bin"), "new a");
  EXPECT_EQ(contentOf(folder_ / "levels" / "b.bin"), "new b");
  EXPECT_EQ(filesInLevels(), 2u);

  platform::setFileOperationHook(failSecondRenameOnce);
  EXPECT_FALSE(commitGroup(targets, "third a", "third b"));
  // The hook applies to later file operations too, so it is taken out before anything else is
  // checked.
  platform::setFileOperationHook(nullptr);
  EXPECT_EQ(contentOf(folder_ / "levels" / "a.bin"), "new a");
  EXPECT_EQ(contentOf(folder_ / "levels" / "b.bin"), "new b");
  EXPECT_EQ(filesInLevels(), 2u) << "no journal and no temporary left";
  // The undo is already complete, so recovery must find nothing to change.
  platform::recoverReplacements("levels\\journal", targets);
  EXPECT_EQ(contentOf(folder_ / "levels" / "a.bin"), "new a");
  EXPECT_EQ(contentOf(folder_ / "levels" / "b.bin"), "new b");
}

// Another program (a scanner, a sync client) holds a target open without
// sharing: the group fails, every target keeps its old content, and no
// temporary of ours or of the system stays.
TEST_F(WindowsFiles, ATargetHeldOpenWithoutSharingFailsTheWholeGroup) {
  const std::vector<std::string> targets = {"levels\\a.bin", "levels\\b.bin"};
  // Each target is held in turn. When it is the second, the first may already have been replaced
  // and then has to get its old content back.
  for (size_t held = 0; held < targets.size(); ++held) {
    SCOPED_TRACE(targets[held]);
    write(targets[0], "old a");
    write(targets[1], "old b");
    // Share mode 0 refuses every other open of the file, including the delete access that a rename
    // over it needs.
    HANDLE handle = CreateFileW(fs::path(folder_ / targets[held]).wstring().c_str(), GENERIC_READ, 0, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(commitGroup(targets, "new a", "new b"));
    // Must come before the contents are compared: while the handle is open, contentOf() could not
    // open the file and would return an empty string.
    CloseHandle(handle);
    EXPECT_EQ(contentOf(folder_ / "levels" / "a.bin"), "old a");
    EXPECT_EQ(contentOf(folder_ / "levels" / "b.bin"), "old b");
    platform::recoverReplacements("levels\\journal", targets);
    EXPECT_EQ(filesInLevels(), 2u);
    EXPECT_EQ(contentOf(folder_ / "levels" / "a.bin"), "old a");
  }
}

// A second holder of the folder's lock waits until the first lets go.
TEST_F(WindowsFiles, TheFolderLockIsHeldByOneAtATime) {
  std::optional<platform::FolderLock> first = platform::FolderLock::take("levels\\999999.lock");
  ASSERT_TRUE(first->held());
  std::atomic<bool> taken = false;
  std::thread second([&] {
    platform::FolderLock lock = platform::FolderLock::take("levels\\999999.lock");
    taken = lock.held();
  });
  Sleep(300);
  // EXPECT rather than ASSERT: returning here would destroy a thread that is not yet joined, which
  // ends the program.
  EXPECT_FALSE(taken);
  // Must come before join(), since the second thread may be waiting in take() for this very lock
  // and would never finish.
  first.reset();
  second.join();
  EXPECT_TRUE(taken);
}

TEST_F(WindowsFiles, RecoveryRemovesTheTemporariesOfAStoppedWrite) {
  write("levels\\a.bin", "kept");
  // The temporary stream closes at the end of the statement, so the file is complete before
  // recovery runs. Recovery goes by the target's name in front of ".tmp-": a.bin is in the list,
  // "other" is not.
  std::ofstream(folder_ / "levels" / "a.bin.tmp-Ab3dE9", std::ios::binary) << "half";
  std::ofstream(folder_ / "levels" / "other.tmp-Ab3dE9", std::ios::binary) << "not ours";
  platform::recoverReplacements("levels\\journal", {"levels\\a.bin"});
  EXPECT_FALSE(fs::exists(folder_ / "levels" / "a.bin.tmp-Ab3dE9"));
  EXPECT_TRUE(fs::exists(folder_ / "levels" / "other.tmp-Ab3dE9"));
  EXPECT_EQ(contentOf(folder_ / "levels" / "a.bin"), "kept");
}

TEST_F(WindowsFiles, AMissingProgramIsNotStarted) {
  EXPECT_FALSE(platform::startProcess("lands\\zandrix.exe", "lands"));
  EXPECT_FALSE(platform::startProcess("", "."));
}

}  // namespace
