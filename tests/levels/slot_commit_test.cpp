// The save slot replaced as one unit: a save killed or failing at any of its
// file operations leaves the whole previous slot or the whole new one, and
// the next start cleans up after it.
#include <fcntl.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <thread>

#include "game/levels/save_slot.h"
#include "platform/files/files.h"
#include "tests/levels/level_files.h"

namespace zandrix::testing {
namespace {

namespace fs = std::filesystem;
using Folder = std::map<std::string, Bytes>;  // every file of "levels" by name

// The slot's lock file, which stays once made and holds nothing, left out.
Folder folderNow() {
  Folder files;
  for (const auto& entry : fs::directory_iterator("levels")) {
    if (entry.path().filename() == "999999.lock") continue;
    files[entry.path().filename().string()] = readFile("levels/" + entry.path().filename().string());
  }
  return files;
}

void restoreFolder(const Folder& files) {
  fs::remove_all("levels");
  fs::create_directory("levels");
  for (const auto& [name, bytes] : files) writeFile("levels/" + name, bytes);
}

std::string describe(const Folder& files) {
  std::string text;
  for (const auto& [name, bytes] : files) text += name + " (" + std::to_string(bytes.size()) + ") ";
  return text.empty() ? "nothing" : text;
}

// One block and one player, told apart by their positions and the level number.
std::unique_ptr<World> spriteWorld(int mark) {
  auto world = std::make_unique<World>();
  world->setUpEmptyWorld();
  world->levelNumber = mark;
  world->blockCount = 1;
  world->actorCount = 1;
  world->block(0).x = static_cast<int16_t>(10 * mark);
  world->block(0).image.setPixel(1, 1, framePixel(mark, 0, 0));
  world->actor(0).kind = Player;
  world->actor(0).x = static_cast<int16_t>(mark);
  world->actor(0).animations[1].lastFrame = 2;
  return world;
}

std::unique_ptr<World> gridWorld(int mark) {
  auto world = std::make_unique<World>();
  world->setUpEmptyWorld();
  world->gridMode = 1;
  world->levelNumber = mark;
  world->pack.fill(static_cast<uint8_t>(mark));
  world->subLevel = mark % GridPackLevels;
  world->board.fill(static_cast<uint8_t>(mark + 1));
  world->gridBombs = mark;
  return world;
}

// What the hooks of these tests see and do, shared with a forked child.
struct HookState {
  std::vector<std::pair<platform::FileOperation, std::string>> seen;
  size_t stopAt = SIZE_MAX;
  int failWith = 0;  // 0: the operation at stopAt kills the program
};
HookState hookState;

int recordAndStop(platform::FileOperation operation, const std::string& path) {
  const size_t index = hookState.seen.size();
  hookState.seen.emplace_back(operation, path);
  if (index != hookState.stopAt) return 0;
  if (hookState.failWith != 0) return hookState.failWith;
  ::raise(SIGKILL);
  return 0;
}

class SlotCommit : public LevelTest {
 protected:
  void TearDown() override {
    platform::setFileOperationHook(nullptr);
    LevelTest::TearDown();
  }

  // The operations of a save of next over before, and the folder after it.
  std::vector<std::pair<platform::FileOperation, std::string>> recordSave(const Folder& before, World& next) {
    restoreFolder(before);
    hookState = {};
    platform::setFileOperationHook(recordAndStop);
    EXPECT_EQ(saveSlot(next, SaveSlotPath).outcome, SaveReport::Outcome::Saved);
    platform::setFileOperationHook(nullptr);
    return hookState.seen;
  }

  // Where the last rename of a recorded save stands among its operations.
  static size_t lastRenameOf(const std::vector<std::pair<platform::FileOperation, std::string>>& operations) {
    size_t last = 0;
    for (size_t index = 0; index < operations.size(); ++index) {
      if (operations[index].first == platform::FileOperation::Rename) last = index;
    }
    return last;
  }

  // The save of next killed at operation index, in a child process.
  void killSaveAt(size_t index, World& next) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      hookState = {};
      hookState.stopAt = index;
      platform::setFileOperationHook(recordAndStop);
      saveSlot(next, SaveSlotPath);
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the save ran to its end";
  }

  // The slot as the next start finds it loads without a "Game over !".
  void expectSlotLoads(const Folder& files) {
    if (!files.count("999999.bin")) return;
    loaded = loadLevel(world, SaveSlotLevel);
    EXPECT_FALSE(notLoadable()) << "the slot did not load";
  }
};

struct CommitCase {
  const char* name;
  std::unique_ptr<World> (*before)(int);  // null: no slot yet
  std::unique_ptr<World> (*next)(int);
};

const CommitCase commitCases[] = {
    {"sprite save over a sprite slot", spriteWorld, spriteWorld},
    {"first grid save", nullptr, gridWorld},
    {"first sprite save", nullptr, spriteWorld},
    {"grid save over a sprite slot", spriteWorld, gridWorld},
    {"grid save over a grid slot", gridWorld, gridWorld},
    {"sprite save over a grid slot", gridWorld, spriteWorld},
};

Folder slotOf(std::unique_ptr<World> (*make)(int), int mark) {
  restoreFolder({});
  if (make) {
    auto world = make(mark);
    EXPECT_EQ(saveLevel(*world, SaveSlotPath), 1);
  }
  return folderNow();
}

TEST_F(SlotCommit, AKillAtAnyFileOperationLeavesTheWholeOldOrTheWholeNewSlot) {
  int kills = 0;
  for (const CommitCase& c : commitCases) {
    SCOPED_TRACE(c.name);
    const Folder before = slotOf(c.before, 2);
    auto next = c.next(3);
    const auto operations = recordSave(before, *next);
    const Folder after = folderNow();
    ASSERT_NE(after, before);
    int oldOnes = 0;
    int newOnes = 0;
    for (size_t index = 0; index < operations.size(); ++index) {
      SCOPED_TRACE("killed before operation " + std::to_string(index) + " on " + operations[index].second);
      restoreFolder(before);
      killSaveAt(index, *next);
      ++kills;
      recoverSaveSlot();
      const Folder found = folderNow();
      if (found == before) {
        ++oldOnes;
      } else if (found == after) {
        ++newOnes;
      } else {
        ADD_FAILURE() << "a mix: " << describe(found);
      }
      expectSlotLoads(found);
    }
    // The kills fell on both sides of the point where the new slot is decided.
    EXPECT_GT(oldOnes, 0);
    EXPECT_GT(newOnes, 0);
  }
  RecordProperty("kills", kills);
}

// Every failure up to the journal's removal, which decides the new slot, is
// reported and leaves the whole old slot, at once and after the next start;
// nothing after it can fail the save.
TEST_F(SlotCommit, AFailureAtAnyFileOperationIsReportedAndLeavesTheOldSlot) {
  for (const CommitCase& c : commitCases) {
    SCOPED_TRACE(c.name);
    const Folder before = slotOf(c.before, 2);
    auto next = c.next(3);
    const auto operations = recordSave(before, *next);
    const Folder after = folderNow();
    size_t decided = operations.size();
    for (size_t index = 0; index < operations.size(); ++index) {
      const auto& [operation, path] = operations[index];
      if (operation == platform::FileOperation::Remove && path == platform::nativePath(SaveSlotJournalPath)) {
        decided = index;
      }
    }
    ASSERT_LT(decided, operations.size());
    for (size_t index = 0; index < operations.size(); ++index) {
      SCOPED_TRACE("failed operation " + std::to_string(index) + " on " + operations[index].second);
      restoreFolder(before);
      hookState = {};
      hookState.stopAt = index;
      hookState.failWith = ENOSPC;
      next->saveSlotExists = 0;
      platform::setFileOperationHook(recordAndStop);
      const SaveReport report = saveSlot(*next, SaveSlotPath);
      platform::setFileOperationHook(nullptr);
      const bool failed = index <= decided + 1;  // the removal and its sync
      EXPECT_EQ(report.outcome, failed ? SaveReport::Outcome::Failed : SaveReport::Outcome::Saved);
      EXPECT_EQ(next->saveSlotExists, failed ? 0 : 1);
      if (failed) {
        EXPECT_EQ(report.reason, "the disk is full");
        EXPECT_EQ(folderNow(), before) << describe(folderNow());
      }
      recoverSaveSlot();
      EXPECT_EQ(folderNow(), failed ? before : after) << describe(folderNow());
      expectSlotLoads(folderNow());
    }
  }
}

// A failure while the old files are put back leaves the journal, and the next
// start finishes putting them back: never the save that was reported failed.
TEST_F(SlotCommit, AFailedSaveWhoseRollBackFailsTooIsRolledBackByTheNextStart) {
  for (const CommitCase& c : commitCases) {
    SCOPED_TRACE(c.name);
    const Folder before = slotOf(c.before, 2);
    auto next = c.next(3);
    const auto operations = recordSave(before, *next);
    // The last rename of a new file fails, and so does every later rename
    // or removal of this run: the disk went bad.
    const size_t lastRename = lastRenameOf(operations);
    restoreFolder(before);
    static size_t failFrom;
    failFrom = lastRename;
    hookState = {};
    platform::setFileOperationHook([](platform::FileOperation operation, const std::string& path) {
      const size_t index = hookState.seen.size();
      hookState.seen.emplace_back(operation, path);
      const bool changes = operation == platform::FileOperation::Rename || operation == platform::FileOperation::Remove;
      return index >= failFrom && changes ? EIO : 0;
    });
    const SaveReport report = saveSlot(*next, SaveSlotPath);
    platform::setFileOperationHook(nullptr);
    EXPECT_EQ(report.outcome, SaveReport::Outcome::Failed);
    EXPECT_EQ(report.reason, "the disk failed");
    EXPECT_TRUE(fs::exists(platform::nativePath(SaveSlotJournalPath)));
    recoverSaveSlot();
    EXPECT_EQ(folderNow(), before) << describe(folderNow());
    expectSlotLoads(folderNow());
  }
}

bool setImmutable(const std::string& path, bool on);

// A start on a folder it cannot write (read-only media) finds a save cut
// between its renames: it cannot put the old files back, so the slot, half
// of each save, is not opened; the first start that can write puts it back.
TEST_F(SlotCommit, AStartThatCannotRollBackNeverOpensTheHalfCommittedSlot) {
  const Folder before = slotOf(gridWorld, 2);
  auto next = spriteWorld(3);
  const auto operations = recordSave(before, *next);
  const size_t lastRename = lastRenameOf(operations);
  restoreFolder(before);
  killSaveAt(lastRename, *next);
  ASSERT_TRUE(saveSlotIsHalfCommitted());
  platform::setFileOperationHook([](platform::FileOperation operation, const std::string&) {
    const bool changes = operation == platform::FileOperation::Rename || operation == platform::FileOperation::Remove;
    return changes ? EROFS : 0;
  });
  EXPECT_FALSE(recoverSaveSlot());
  platform::setFileOperationHook(nullptr);
  loaded = loadLevel(world, SaveSlotLevel);
  EXPECT_TRUE(notLoadable()) << "the half-committed slot was opened";
  EXPECT_TRUE(recoverSaveSlot());
  EXPECT_EQ(folderNow(), before) << describe(folderNow());
  expectSlotLoads(folderNow());
}

// A save cut between its renames that no start rolled back (another copy
// held the lock then, or the folder could not be written) is rolled back by
// the next save before it writes: its own failure then leaves the old slot,
// never the mix, and while the cut save cannot be undone nothing is written.
TEST_F(SlotCommit, ASaveOverACutSaveThatNoStartRolledBackPutsTheOldSlotBackFirst) {
  const Folder before = slotOf(gridWorld, 2);
  auto cut = spriteWorld(3);
  const auto operations = recordSave(before, *cut);
  const size_t lastRename = lastRenameOf(operations);
  restoreFolder(before);
  killSaveAt(lastRename, *cut);
  ASSERT_TRUE(saveSlotIsHalfCommitted());
  const Folder mixed = folderNow();
  auto next = spriteWorld(4);

  hookState = {};
  platform::setFileOperationHook([](platform::FileOperation operation, const std::string& path) {
    hookState.seen.emplace_back(operation, path);
    return operation == platform::FileOperation::Rename ? EROFS : 0;
  });
  SaveReport report = saveSlot(*next, SaveSlotPath);
  platform::setFileOperationHook(nullptr);
  EXPECT_EQ(report.reason, "a save there that was cut short cannot be undone yet");
  for (const auto& [operation, path] : hookState.seen) {
    EXPECT_NE(operation, platform::FileOperation::Create) << "began to write " << path;
  }
  EXPECT_EQ(folderNow(), mixed) << describe(folderNow());

  // The journal is removed twice: once as the cut save is rolled back, once
  // as the new save is decided, which fails.
  static int journalRemovals;
  journalRemovals = 0;
  platform::setFileOperationHook([](platform::FileOperation operation, const std::string& path) {
    const bool journal = operation == platform::FileOperation::Remove && path == platform::nativePath(SaveSlotJournalPath);
    return journal && ++journalRemovals == 2 ? EIO : 0;
  });
  report = saveSlot(*next, SaveSlotPath);
  platform::setFileOperationHook(nullptr);
  EXPECT_EQ(report.outcome, SaveReport::Outcome::Failed);
  EXPECT_EQ(folderNow(), before) << describe(folderNow());

  EXPECT_EQ(saveSlot(*next, SaveSlotPath).outcome, SaveReport::Outcome::Saved);
  EXPECT_FALSE(saveSlotIsHalfCommitted());
  loaded = loadLevel(world, SaveSlotLevel);
  EXPECT_EQ(world.levelNumber, 4);
}

// flock needs no write access: a lock file the player may only read (left
// by another user, or on media mounted so) does not stop a save.
TEST_F(SlotCommit, ALockFileThatCannotBeWrittenStillLetsTheSaveThrough) {
  const Folder before = slotOf(spriteWorld, 2);
  restoreFolder(before);
  const std::string lock = platform::nativePath(SaveSlotLockPath);
  { platform::FolderLock made = platform::FolderLock::take(SaveSlotLockPath); }
  ASSERT_EQ(::chmod(lock.c_str(), 0444), 0);
  const bool writable = ::access(lock.c_str(), W_OK) == 0;
  // As the superuser, only the immutable flag keeps a file from being written.
  if (writable && !setImmutable(lock, true)) GTEST_SKIP() << "this user may write any file";
  auto next = spriteWorld(3);
  const SaveReport report = saveSlot(*next, SaveSlotPath);
  if (writable) setImmutable(lock, false);
  EXPECT_EQ(report.outcome, SaveReport::Outcome::Saved) << report.reason;
  EXPECT_TRUE(recoverSaveSlot());
}

// A file far larger than any slot (sparse, so it costs nothing to make) in
// the slot's place is no saved game: the save is refused at once instead of
// copying it whole, and the file is left as it was.
TEST_F(SlotCommit, ASlotFileLargerThanAnySlotIsRefusedWithoutACopy) {
  const Folder before = slotOf(spriteWorld, 2);
  restoreFolder(before);
  const std::string slot = platform::nativePath(SaveSlotPath);
  constexpr uintmax_t Huge = uintmax_t{3} << 30;
  fs::resize_file(slot, Huge);
  hookState = {};
  platform::setFileOperationHook(recordAndStop);
  auto next = spriteWorld(3);
  const SaveReport report = saveSlot(*next, SaveSlotPath);
  platform::setFileOperationHook(nullptr);
  EXPECT_EQ(report.outcome, SaveReport::Outcome::Failed);
  EXPECT_EQ(report.reason, "the file in its place is larger than any saved game can be");
  EXPECT_TRUE(hookState.seen.empty()) << "the save began to write";
  EXPECT_EQ(fs::file_size(slot), Huge);
}

// A file of another kind where one of the slot's files belongs fails the
// save before anything is replaced.
TEST_F(SlotCommit, AFolderOrPipeInPlaceOfAnySlotFileFailsTheWholeSave) {
  const Folder before = slotOf(gridWorld, 2);
  for (const char* name : {"999999.bin", "999999.sup", "user.bin", "user_sup.bin"}) {
    for (bool pipe : {false, true}) {
      SCOPED_TRACE(std::string(name) + (pipe ? " as a pipe" : " as a folder"));
      restoreFolder(before);
      const std::string path = std::string("levels/") + name;
      fs::remove(path);
      if (pipe) {
        ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
      } else {
        fs::create_directory(path);
      }
      auto next = gridWorld(3);
      const SaveReport report = saveSlot(*next, SaveSlotPath);
      EXPECT_EQ(report.outcome, SaveReport::Outcome::Failed);
      EXPECT_EQ(report.reason, pipe ? "a special file is in the way" : "a folder is in the way");
      EXPECT_EQ(next->saveSlotExists, 0);
      fs::remove(path);
      Folder untouched = before;
      untouched.erase(name);
      EXPECT_EQ(folderNow(), untouched) << describe(folderNow());
    }
  }
}

TEST_F(SlotCommit, TheStartRemovesWhatStoppedSavesLeftAndNothingElse) {
  const Folder before = slotOf(spriteWorld, 2);
  Folder cluttered = before;
  cluttered["999999.bin.tmp-Ab12Cd"] = Bytes(460, 0xEE);
  cluttered["999999.sup.tmp-000000"] = {};
  cluttered["user.bin.tmp-zzzzzz"] = {1};
  cluttered["user_sup.bin.tmp-Q1w2E3"] = {1};
  cluttered["999999.journal.tmp-aaaaaa"] = {1};
  // Not a temporary of ours: another level maker's file, names beside it.
  cluttered["7.bin.tmp-Ab12Cd"] = {7};
  cluttered["999999.bin.tmp-toolong1"] = {8};
  cluttered["999999.bin.tmp-"] = {9};
  restoreFolder(cluttered);
  recoverSaveSlot();
  Folder expected = before;
  expected["7.bin.tmp-Ab12Cd"] = {7};
  expected["999999.bin.tmp-toolong1"] = {8};
  expected["999999.bin.tmp-"] = {9};
  EXPECT_EQ(folderNow(), expected) << describe(folderNow());
}

// The journal is outside input too: only a complete one that renames our
// own temporaries over our own files is followed; any other is dropped.
TEST_F(SlotCommit, AJournalThatIsNotOursIsDroppedWithoutRenamingAnything) {
  const Folder before = slotOf(spriteWorld, 2);
  const std::string title = "Zandrix replacement journal 2\n";
  const std::string entry = "levels/user.bin\tlevels/user.bin.tmp-New123\tlevels/user.bin.tmp-Old123\n";
  struct JournalCase {
    const char* name;
    std::string text;
    bool followed;
  } cases[] = {
      {"complete", title + entry + "end\n", true},
      {"without its end", title + entry, false},
      {"cut in a line", title + "levels/user.bin\tlevels/user.bin.tmp-New123\tlevels/us", false},
      {"a journal of renames still to do",
       "Zandrix replacement journal 1\nlevels/user.bin.tmp-Old123\tlevels/user.bin\nend\n", false},
      {"a target not of the slot", title + "levels/1.bin\tlevels/1.bin.tmp-New123\tlevels/1.bin.tmp-Old123\nend\n",
       false},
      {"a copy of another file", title + "levels/user.bin\tlevels/user.bin.tmp-New123\tlevels/1.bin.tmp-Old123\nend\n",
       false},
      {"a copy elsewhere", title + "levels/user.bin\tlevels/user.bin.tmp-New123\t/tmp/user.bin.tmp-Old123\nend\n",
       false},
      {"one target twice", title + entry + entry + "end\n", false},
      {"text after the end", title + entry + "end\nmore\n", false},
      {"empty", "", false},
      {"binary", std::string("\0\xff\n\t", 4), false},
  };
  for (const JournalCase& c : cases) {
    SCOPED_TRACE(c.name);
    Folder planted = before;
    planted["user.bin.tmp-Old123"] = {9, 0, 0, 0};
    planted["1.bin.tmp-Old123"] = {9, 0, 0, 0};
    planted["999999.journal"] = Bytes(c.text.begin(), c.text.end());
    restoreFolder(planted);
    recoverSaveSlot();
    Folder expected = before;
    expected["1.bin.tmp-Old123"] = {9, 0, 0, 0};
    if (c.followed) expected["user.bin"] = {9, 0, 0, 0};
    EXPECT_EQ(folderNow(), expected) << describe(folderNow());
  }
}

// What the start may come across where our temporaries or the journal
// belong, planted by another program or a careless copy: it renames and
// removes regular files only, and never what a link points to.
TEST_F(SlotCommit, TheStartNeverRenamesOrRemovesALinkAFolderOrAPipe) {
  const Folder before = slotOf(spriteWorld, 2);
  const fs::path outside = fs::absolute("outside.bin");
  const Bytes outsideBytes = {1, 2, 3, 4};
  writeFile(outside.string(), outsideBytes);
  const std::string journal = "Zandrix replacement journal 2\n"
                              "levels/999999.bin\tlevels/999999.bin.tmp-New123\tlevels/999999.bin.tmp-Old123\n"
                              "levels/user.bin\tlevels/user.bin.tmp-New123\tlevels/user.bin.tmp-Old123\nend\n";
  enum class Planted { Link, Directory, Pipe };
  for (Planted kind : {Planted::Link, Planted::Directory, Planted::Pipe}) {
    SCOPED_TRACE(static_cast<int>(kind));
    for (bool withJournal : {false, true}) {
      SCOPED_TRACE(withJournal ? "with a journal" : "without a journal");
      Folder planted = before;
      if (withJournal) planted["999999.journal"] = Bytes(journal.begin(), journal.end());
      restoreFolder(planted);
      const std::vector<std::string> names = {"levels/999999.bin.tmp-Old123", "levels/user.bin.tmp-Old123",
                                              "levels/999999.journal.tmp-Ab12Cd"};
      for (const std::string& name : names) {
        if (kind == Planted::Link) fs::create_symlink(outside, name);
        if (kind == Planted::Directory) fs::create_directory(name);
        if (kind == Planted::Pipe) {
          ASSERT_EQ(::mkfifo(name.c_str(), 0644), 0);
        }
      }
      recoverSaveSlot();
      EXPECT_EQ(readFile(outside.string()), outsideBytes);
      for (const std::string& name : names) {
        EXPECT_TRUE(fs::exists(fs::symlink_status(name))) << name;
        fs::remove(name);
      }
      EXPECT_EQ(folderNow(), before) << describe(folderNow());
    }
  }
}

// A slot file that is a link to a file elsewhere: the save replaces the link
// with the new file, and what it pointed to is never written, moved or
// removed, whether the save succeeds or fails part-way.
TEST_F(SlotCommit, ALinkInPlaceOfASlotFileIsReplacedAndItsTargetLeftAlone) {
  const Folder before = slotOf(gridWorld, 2);
  const fs::path outside = fs::absolute("outside.bin");
  for (const char* name : {"999999.bin", "999999.sup", "user.bin", "user_sup.bin"}) {
    for (bool failing : {false, true}) {
      SCOPED_TRACE(std::string(name) + (failing ? ", the save failing" : ""));
      restoreFolder(before);
      const std::string path = std::string("levels/") + name;
      writeFile(outside.string(), readFile(path));
      const Bytes outsideBytes = readFile(outside.string());
      fs::remove(path);
      fs::create_symlink(outside, path);
      auto next = gridWorld(3);
      hookState = {};
      if (failing) {
        // The last rename of the group fails: the others are put back.
        hookState.stopAt = 0;
        hookState.failWith = 0;
        platform::setFileOperationHook([](platform::FileOperation operation, const std::string& target) {
          const bool last = operation == platform::FileOperation::Rename && target == "levels/999999.sup";
          return last ? EPERM : 0;
        });
      }
      const SaveReport report = saveSlot(*next, SaveSlotPath);
      platform::setFileOperationHook(nullptr);
      EXPECT_EQ(report.outcome, failing ? SaveReport::Outcome::Failed : SaveReport::Outcome::Saved);
      EXPECT_TRUE(fs::is_regular_file(outside));
      EXPECT_EQ(readFile(outside.string()), outsideBytes);
      recoverSaveSlot();
      const Folder found = folderNow();
      if (failing) {
        EXPECT_EQ(found, before) << describe(found);
      } else {
        EXPECT_FALSE(fs::is_symlink(path));
        EXPECT_EQ(found.at(name), slotOf(gridWorld, 3).at(name));
      }
      EXPECT_EQ(readFile(outside.string()), outsideBytes);
    }
  }
}

// A link that leads to a folder or a pipe counts as what it leads to.
TEST_F(SlotCommit, ALinkToAFolderOrAPipeFailsTheSaveAndIsLeftAlone) {
  const Folder before = slotOf(gridWorld, 2);
  fs::create_directory("elsewhere");
  ASSERT_EQ(::mkfifo("pipe", 0644), 0);
  for (const char* target : {"elsewhere", "pipe"}) {
    SCOPED_TRACE(target);
    restoreFolder(before);
    fs::remove("levels/user.bin");
    fs::create_symlink(fs::absolute(target), "levels/user.bin");
    auto next = gridWorld(3);
    const SaveReport report = saveSlot(*next, SaveSlotPath);
    EXPECT_EQ(report.outcome, SaveReport::Outcome::Failed);
    EXPECT_TRUE(fs::is_symlink("levels/user.bin"));
  }
}

// Another copy of the game that holds the slot's lock: a save waits for it
// before it writes anything, and a start's recovery leaves that copy's
// temporaries alone while it saves.
TEST_F(SlotCommit, ACopyThatHoldsTheLockIsWaitedFor) {
  const Folder before = slotOf(spriteWorld, 2);
  Folder saving = before;
  saving["999999.bin.tmp-Ab12Cd"] = Bytes(460, 0xEE);
  for (bool recovery : {false, true}) {
    SCOPED_TRACE(recovery ? "a start's recovery" : "a save");
    restoreFolder(recovery ? saving : before);
    std::optional<platform::FolderLock> held = platform::FolderLock::take(SaveSlotLockPath);
    ASSERT_TRUE(held->held());
    // A lock is held by its open file, so the other copy can be a thread.
    auto next = spriteWorld(3);
    std::atomic<bool> done = false;
    SaveReport report;
    std::thread other([&] {
      if (recovery) {
        recoverSaveSlot();
      } else {
        report = saveSlot(*next, SaveSlotPath);
      }
      done = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(done) << "the other copy did not wait";
    EXPECT_EQ(folderNow(), recovery ? saving : before) << describe(folderNow());
    held.reset();
    other.join();
    EXPECT_EQ(report.outcome, recovery ? SaveReport::Outcome::Refused : SaveReport::Outcome::Saved);
    EXPECT_EQ(folderNow().count("999999.bin.tmp-Ab12Cd"), 0u);
  }
}

// A copy that opens the slot while another saves it waits for the save, so
// that it reads the files of one save, never the new level file beside the
// old side files.
TEST_F(SlotCommit, OpeningTheSlotWaitsForACopyThatHoldsTheLock) {
  restoreFolder(slotOf(spriteWorld, 2));
  std::optional<platform::FolderLock> held = platform::FolderLock::take(SaveSlotLockPath);
  ASSERT_TRUE(held->held());
  auto reader = std::make_unique<World>();
  std::atomic<bool> done = false;
  std::thread other([&] {
    loadLevel(*reader, SaveSlotLevel);
    done = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(done) << "the slot was read while another copy held its lock";
  held.reset();
  other.join();
  EXPECT_EQ(reader->levelNumber, 2);
}

// Sets or clears the immutable flag, which lets nobody replace the file;
// false where the file system or the user cannot.
bool setImmutable(const std::string& path, bool on) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  int flags = 0;
  bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
  done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  ::close(fd);
  return done;
}

// A slot file that the system lets nobody replace: the renames fail
// part-way, the files replaced before it get their old content back, and
// the next start keeps the old slot.
TEST_F(SlotCommit, AFileNobodyMayReplaceFailsTheSaveAndTheReplacedOnesComeBack) {
  const Folder before = slotOf(gridWorld, 2);
  // The slot's files are replaced in this order; the first is never the one.
  for (const char* name : {"user.bin", "user_sup.bin", "999999.sup"}) {
    SCOPED_TRACE(name);
    restoreFolder(before);
    const std::string path = std::string("levels/") + name;
    if (!setImmutable(path, true)) GTEST_SKIP() << "this file system or user cannot make a file immutable";
    auto next = gridWorld(3);
    const SaveReport report = saveSlot(*next, SaveSlotPath);
    setImmutable(path, false);
    EXPECT_EQ(report.outcome, SaveReport::Outcome::Failed);
    EXPECT_EQ(report.reason, "writing there is not allowed");
    EXPECT_EQ(folderNow(), before) << describe(folderNow());
    EXPECT_FALSE(fs::exists(platform::nativePath(SaveSlotJournalPath)));
    recoverSaveSlot();
    EXPECT_EQ(folderNow(), before) << describe(folderNow());
  }
}

}  // namespace
}  // namespace zandrix::testing
