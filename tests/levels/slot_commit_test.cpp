// The save slot replaced as one unit: a save killed or failing at any of its
// file operations leaves the whole previous slot or the whole new one, and
// the next start cleans up after it.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdint>
#include <map>

#include "game/levels/save_slot.h"
#include "platform/files/files.h"
#include "tests/levels/level_files.h"

namespace zandrix::testing {
namespace {

namespace fs = std::filesystem;
using Folder = std::map<std::string, Bytes>;  // every file of "levels" by name

Folder folderNow() {
  Folder files;
  for (const auto& entry : fs::directory_iterator("levels")) {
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
}

// Before the journal is on the disk a failure leaves the old slot and says so;
// once it is, the new slot is decided and the next start completes it.
TEST_F(SlotCommit, AFailureAtAnyFileOperationIsReportedAndLeavesAWholeSlot) {
  for (const CommitCase& c : commitCases) {
    SCOPED_TRACE(c.name);
    const Folder before = slotOf(c.before, 2);
    auto next = c.next(3);
    const auto operations = recordSave(before, *next);
    const Folder after = folderNow();
    // Decided once the journal's rename is on the disk: at the directory's sync after it.
    size_t decided = operations.size();
    bool journalRenamed = false;
    for (size_t index = 0; index < operations.size() && decided == operations.size(); ++index) {
      const auto& [operation, path] = operations[index];
      if (operation == platform::FileOperation::Rename && path == platform::nativePath(SaveSlotJournalPath)) {
        journalRenamed = true;
      } else if (journalRenamed && operation == platform::FileOperation::Sync && path == "levels") {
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
      world.saveSlotExists = 0;
      platform::setFileOperationHook(recordAndStop);
      const SaveReport report = saveSlot(*next, SaveSlotPath);
      platform::setFileOperationHook(nullptr);
      if (index <= decided) {
        EXPECT_EQ(report.outcome, SaveReport::Outcome::Failed);
        EXPECT_EQ(report.reason, "the disk is full");
        EXPECT_EQ(folderNow(), before) << describe(folderNow());
      }
      recoverSaveSlot();
      EXPECT_EQ(folderNow(), index <= decided ? before : after) << describe(folderNow());
      expectSlotLoads(folderNow());
    }
  }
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
  const std::string title = "Zandrix replacement journal 1\n";
  const std::string entry = "levels/user.bin.tmp-Ab12Cd\tlevels/user.bin\n";
  struct JournalCase {
    const char* name;
    std::string text;
    bool followed;
  } cases[] = {
      {"complete", title + entry + "end\n", true},
      {"without its end", title + entry, false},
      {"cut in a line", title + "levels/user.bin.tmp-Ab12Cd\tlevels/us", false},
      {"another title", "Zandrix replacement journal 2\n" + entry + "end\n", false},
      {"a target not of the slot", title + "levels/1.bin.tmp-Ab12Cd\tlevels/1.bin\nend\n", false},
      {"a temporary of another file", title + "levels/1.bin.tmp-Ab12Cd\tlevels/user.bin\nend\n", false},
      {"a temporary elsewhere", title + "/tmp/user.bin.tmp-Ab12Cd\tlevels/user.bin\nend\n", false},
      {"text after the end", title + entry + "end\nmore\n", false},
      {"empty", "", false},
      {"binary", std::string("\0\xff\n\t", 4), false},
  };
  for (const JournalCase& c : cases) {
    SCOPED_TRACE(c.name);
    Folder planted = before;
    planted["user.bin.tmp-Ab12Cd"] = {9, 0, 0, 0};
    planted["1.bin.tmp-Ab12Cd"] = {9, 0, 0, 0};
    planted["999999.journal"] = Bytes(c.text.begin(), c.text.end());
    restoreFolder(planted);
    recoverSaveSlot();
    Folder expected = before;
    expected["1.bin.tmp-Ab12Cd"] = {9, 0, 0, 0};
    if (c.followed) expected["user.bin"] = {9, 0, 0, 0};
    EXPECT_EQ(folderNow(), expected) << describe(folderNow());
  }
}

}  // namespace
}  // namespace zandrix::testing
