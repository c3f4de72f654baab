#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <tuple>

#include "tests/levels/level_files.h"

namespace zandrix::testing {
namespace {

using SaveSlot = LevelTest;

const std::string SlotFile = "levels\\999999.bin";
const std::string MarkerFile = "levels\\999999.sup";
const std::string UserFile = "levels\\user.bin";
const std::string UserSubFile = "levels\\user_sup.bin";

int32_t word(const Bytes& bytes, size_t offset) {
  return static_cast<int32_t>(bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 |
                              static_cast<uint32_t>(bytes[offset + 3]) << 24);
}

// The slot's lock file stays once a save has made it; it holds nothing.
std::vector<std::string> filesInLevels() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator("levels")) {
    if (entry.path().filename() != "999999.lock") names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Three blocks and two actors, with the frame ranges of the documented example.
void buildSpriteWorld(World& world) {
  world.setUpEmptyWorld();
  world.blockCount = 3;
  world.actorCount = 2;
  for (int i = 0; i < 3; ++i) {
    if (!world.blocks[static_cast<size_t>(i)]) world.blocks[static_cast<size_t>(i)] = std::make_unique<Block>();
    Block& b = world.block(i);
    b.x = static_cast<int16_t>(-32 + 100 * i);
    b.y = static_cast<int16_t>(512 - i);
    b.flags = Pushable | static_cast<uint32_t>(i) << 20;
    b.targetX = static_cast<int16_t>(-1000 * i);
    b.targetY = 7;
    b.image.setPixel(i, 2 * i, 0xFF000000u | static_cast<uint32_t>(i + 1));
    b.falling = 1;
  }
  const int lastFrames[2][6] = {{0, 3, 0, 0, 0, 0}, {1, 1, 1, 1, 1, 1}};
  for (int i = 0; i < 2; ++i) {
    if (!world.actors[static_cast<size_t>(i)]) world.actors[static_cast<size_t>(i)] = std::make_unique<Actor>();
    Actor& a = world.actor(i);
    a.x = static_cast<int16_t>(10 + i);
    a.y = static_cast<int16_t>(-20 - i);
    a.health = static_cast<int16_t>(-50 * i);
    a.kind = i == 0 ? Player : Monster;
    a.bombs = 3;
    a.bombs2 = 4;
    a.bombs3 = 5;
    a.patrons = 250;
    a.animPeriod = 2;
    a.stepLatch = 1;
    a.exitsSeen = 4;
    a.animCountdown = 9;
    a.anim = 2;
    for (int k = 0; k < 6; ++k) {
      Animation& anim = a.animations[static_cast<size_t>(k)];
      anim.lastFrame = static_cast<uint8_t>(lastFrames[i][k]);
      anim.frame = anim.lastFrame;
      for (int f = 0; f <= anim.lastFrame; ++f) {
        anim.frames[static_cast<size_t>(f)].setPixel(f, k, framePixel(i + 1, k, f));
      }
    }
  }
  computeOpaqueBounds(world);
}

TEST_F(SaveSlot, SpriteWorldRoundTripsThroughTheSlot) {
  buildSpriteWorld(world);
  world.levelNumber = 17;
  world.fileVersion = 1;
  ASSERT_EQ(saveLevel(world, SlotFile), 1);
  EXPECT_EQ(world.saveSlotExists, 1);
  EXPECT_EQ(world.fileVersion, 2);
  Bytes file = readFile(SlotFile);
  EXPECT_EQ(file.size(), 12u + 3u * 4116u + 2u * 64u + (9u + 12u) * 4096u);
  EXPECT_EQ(word(file, 0), 2);
  EXPECT_EQ(word(file, 4), 3);
  EXPECT_EQ(word(file, 8), 2);
  // Block 1's written bounds and falling flag, then the filler.
  size_t block1 = 12 + 4116;
  EXPECT_EQ(file[block1 + 4108], 1);
  EXPECT_EQ(file[block1 + 4111], 2);
  EXPECT_EQ(file[block1 + 4112], 1);
  EXPECT_EQ(readFile(UserFile), (Bytes{17, 0, 0, 0}));
  EXPECT_EQ(filesInLevels(), (std::vector<std::string>{"999999.bin", "user.bin"}));

  World saved;
  buildSpriteWorld(saved);
  world.levelNumber = 1;
  loaded = loadLevel(world, SaveSlotLevel);
  EXPECT_FALSE(notLoadable());
  EXPECT_EQ(world.levelNumber, 17);
  EXPECT_EQ(world.fileVersion, 2);
  ASSERT_EQ(world.blockCount, 3);
  ASSERT_EQ(world.actorCount, 2);
  for (int i = 0; i < 3; ++i) {
    const Block& a = world.block(i);
    const Block& b = saved.block(i);
    EXPECT_EQ(std::tie(a.x, a.y, a.flags, a.targetX, a.targetY, a.left, a.top, a.right, a.bottom),
              std::tie(b.x, b.y, b.flags, b.targetX, b.targetY, b.left, b.top, b.right, b.bottom));
    EXPECT_EQ(a.image.pixel(i, 2 * i), b.image.pixel(i, 2 * i));
    EXPECT_EQ(a.falling, 0);
  }
  for (int i = 0; i < 2; ++i) {
    const Actor& a = world.actor(i);
    const Actor& b = saved.actor(i);
    EXPECT_EQ(std::tie(a.x, a.y, a.health, a.kind, a.bombs, a.bombs2, a.bombs3, a.patrons,
                       a.animPeriod, a.stepLatch),
              std::tie(b.x, b.y, b.health, b.kind, b.bombs, b.bombs2, b.bombs3, b.patrons,
                       b.animPeriod, b.stepLatch));
    EXPECT_EQ(a.exitsSeen, -1);
    EXPECT_EQ(a.anim, 0);
    for (int k = 0; k < 6; ++k) {
      const Animation& x = a.animations[static_cast<size_t>(k)];
      const Animation& y = b.animations[static_cast<size_t>(k)];
      EXPECT_EQ(x.lastFrame, y.lastFrame);
      EXPECT_EQ(x.frame, 0);
      EXPECT_EQ(x.left, y.left);
      for (int f = 0; f < 64; ++f) {
        EXPECT_EQ(x.frames[static_cast<size_t>(f)].pixel(f % 32, k),
                  y.frames[static_cast<size_t>(f)].pixel(f % 32, k));
      }
    }
  }
  // Saving the loaded world again gives a file of the same layout.
  ASSERT_EQ(saveLevel(world, "levels\\again.bin"), 1);
  EXPECT_EQ(readFile("levels\\again.bin").size(), file.size());
}

TEST_F(SaveSlot, PlayersAreStoredWithTheirModeKind) {
  struct Case {
    int goalMode, topDownMode, storedKind;
  };
  const Case cases[] = {{1, 0, GoalPlayer}, {0, 1, TopDownPlayer}, {1, 1, GoalPlayer}, {0, 0, Player}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.goalMode << c.topDownMode);
    buildSpriteWorld(world);
    world.goalMode = c.goalMode;
    world.topDownMode = c.topDownMode;
    ASSERT_EQ(saveLevel(world, SlotFile), 1);
    EXPECT_EQ(world.actor(0).kind, Player);
    EXPECT_EQ(world.actor(1).kind, Monster);
    Bytes file = readFile(SlotFile);
    size_t actor0 = 12 + 3 * 4116;
    size_t actor1 = actor0 + 64 + 9 * 4096;
    EXPECT_EQ(file[actor0 + 10], c.storedKind);
    EXPECT_EQ(file[actor1 + 10], Monster);
    loaded = loadLevel(world, SaveSlotLevel);
    EXPECT_EQ(world.goalMode, c.storedKind == GoalPlayer ? 1 : 0);
    EXPECT_EQ(world.topDownMode, c.storedKind == TopDownPlayer ? 1 : 0);
    EXPECT_EQ(world.actor(0).kind, Player);
  }
}

TEST_F(SaveSlot, ASpriteWorldWithoutBlocksOrActorsIsNotSaved) {
  for (int emptyTable : {0, 1}) {
    buildSpriteWorld(world);
    (emptyTable == 0 ? world.blockCount : world.actorCount) = 0;
    EXPECT_EQ(saveLevel(world, SlotFile), 0);
    EXPECT_EQ(world.saveSlotExists, 0);
    EXPECT_EQ(world.fileVersion, 0);
    EXPECT_TRUE(filesInLevels().empty());
  }
}

// The slot is one unit: a target that cannot be written keeps the side
// files from being written too, so that no side file names a world that was
// never saved.
TEST_F(SaveSlot, AnUnwritableTargetLeavesTheSideFilesUnwritten) {
  std::filesystem::create_directory("levels/999999.bin");
  buildSpriteWorld(world);
  world.levelNumber = 3;
  EXPECT_EQ(saveLevel(world, SlotFile), 0);
  EXPECT_EQ(world.saveSlotExists, 0);
  EXPECT_EQ(filesInLevels(), (std::vector<std::string>{"999999.bin"}));
}

TEST_F(SaveSlot, FramesBeyondTheStoredSixtyFourAreNeverWritten) {
  // A file whose animation 2 promises 201 frames loads with 64 of them, and a
  // world whose ranges lie beyond 63 in memory is written as the reader repairs it.
  ActorFile wide;
  wide.animations[2] = {100, 200, {}, 0};
  ActorFile next;
  next.mark = 44;
  writeFile(levelPath(1), levelFile(2, {BlockFile{}}, {wide, next}));
  loaded = loadLevel(world, 1);
  ASSERT_EQ(world.actorCount, 2);
  world.actor(1).animations[0].firstFrame = 90;
  world.actor(1).animations[0].lastFrame = 10;
  world.actor(1).animations[5].lastFrame = 250;
  ASSERT_EQ(saveLevel(world, SlotFile), 1);
  Bytes file = readFile(SlotFile);
  // actor 0: 1 + 1 + 64 + 1 + 1 + 1 frames; actor 1: 64 + 1 + 1 + 1 + 1 + 64.
  EXPECT_EQ(file.size(), 12u + 4116u + 2u * 64u + (69u + 132u) * 4096u);
  size_t actor0 = 12 + 4116;
  EXPECT_EQ(file[actor0 + 22 + 7 * 2 + 4], 63);
  EXPECT_EQ(file[actor0 + 22 + 7 * 2 + 5], 63);
  loaded = loadLevel(world, SaveSlotLevel);
  ASSERT_EQ(world.actorCount, 2);
  EXPECT_EQ(world.actor(0).animations[2].frames[63].pixel(0, 0), framePixel(2, 2, 63));
  EXPECT_EQ(world.actor(1).animations[0].firstFrame, 63);
  EXPECT_EQ(world.actor(1).animations[5].lastFrame, 63);
  EXPECT_EQ(world.actor(1).animations[1].frames[0].pixel(0, 0), framePixel(44, 1, 0));
}

class GridSaveSlot : public LevelTest {
 protected:
  // A pack loaded as level 3, where byte 3 of every record holds its index.
  void loadNumberedPack() {
    Bytes pack = zeroPack();
    for (int i = 0; i < GridPackLevels; ++i) pack[static_cast<size_t>(i * GridLevelSize + 3)] = static_cast<uint8_t>(i);
    writeFile(levelPath(3), pack);
    writeFile(levelPath(3, "sup"), {});
    world.levelNumber = 3;
    loaded = loadLevel(world, 3);
    ASSERT_EQ(world.gridMode, 1);
  }
};

TEST_F(GridSaveSlot, SubLevelTwelveWithTwoBombsComesBack) {
  loadNumberedPack();
  copyPackRecordToBoard(world, 12);
  world.cell(5, 5) = Soil;
  world.gridBombs = 2;
  ASSERT_EQ(saveLevel(world, SlotFile), 1);
  EXPECT_EQ(world.saveSlotExists, 1);
  EXPECT_EQ(readFile(SlotFile).size(), static_cast<size_t>(GridPackSize));
  EXPECT_EQ(readFile(UserSubFile), (Bytes{12, 0, 0, 0, 2, 0, 0, 0}));
  EXPECT_EQ(readFile(UserFile), (Bytes{3, 0, 0, 0}));
  EXPECT_TRUE(exists(MarkerFile));
  EXPECT_TRUE(readFile(MarkerFile).empty());

  world.levelNumber = 1;
  loaded = loadLevel(world, SaveSlotLevel);
  EXPECT_FALSE(notLoadable());
  EXPECT_EQ(world.gridMode, 1);
  EXPECT_EQ(world.levelNumber, 3);
  EXPECT_EQ(world.subLevel, 12);
  EXPECT_EQ(world.gridBombs, 2);
  EXPECT_EQ(world.board[3], 12);
  EXPECT_EQ(world.cell(5, 5), Soil);
  // A restart of the sub-level copies the saved state of record 12.
  world.cell(5, 5) = Empty;
  copyPackRecordToBoard(world, world.subLevel);
  EXPECT_EQ(world.cell(5, 5), Soil);
}

TEST_F(GridSaveSlot, ASubLevelOutsideThePackKeepsRecordZero) {
  loadNumberedPack();
  ASSERT_EQ(saveLevel(world, SlotFile), 1);
  const Bytes cases[] = {
      {0xFF, 0xFF, 0xFF, 0xFF, 4, 0, 0, 0},  // -1
      {111, 0, 0, 0, 4, 0, 0, 0},
      {0xFF, 0xFF, 0xFF, 0x7F, 4, 0, 0, 0},  // INT_MAX
      {0x00, 0x00, 0x00, 0x80, 4, 0, 0, 0},  // INT_MIN
  };
  for (const Bytes& sideFile : cases) {
    SCOPED_TRACE(word(sideFile, 0));
    writeFile(UserSubFile, sideFile);
    loaded = loadLevel(world, SaveSlotLevel);
    EXPECT_EQ(world.subLevel, 0);
    EXPECT_EQ(world.board[3], 0);
    EXPECT_EQ(world.gridBombs, 4);
  }
  // A side file too short for its numbers leaves them as the load made them.
  writeFile(UserSubFile, {5, 0});
  writeFile(UserFile, {9});
  loaded = loadLevel(world, SaveSlotLevel);
  EXPECT_EQ(world.subLevel, 0);
  EXPECT_EQ(world.gridBombs, 0);
  EXPECT_EQ(world.levelNumber, 3);
  // Without side files the slot loads as record 0 of the saved level number.
  std::filesystem::remove(native(UserSubFile));
  std::filesystem::remove(native(UserFile));
  loaded = loadLevel(world, SaveSlotLevel);
  EXPECT_EQ(world.gridMode, 1);
  EXPECT_EQ(world.subLevel, 0);
  EXPECT_FALSE(notLoadable());
}

// The marker of an earlier grid save stays beside a later sprite save, which
// still loads as a sprite level: its length can never be that of a pack.
TEST_F(GridSaveSlot, ASpriteSaveAfterAGridSaveStillLoadsAsASpriteLevel) {
  loadNumberedPack();
  ASSERT_EQ(saveLevel(world, SlotFile), 1);
  buildSpriteWorld(world);
  world.gridMode = 0;
  ASSERT_EQ(saveLevel(world, SlotFile), 1);
  EXPECT_TRUE(exists(MarkerFile));
  loaded = loadLevel(world, SaveSlotLevel);
  EXPECT_FALSE(notLoadable());
  EXPECT_EQ(world.gridMode, 0);
  EXPECT_EQ(world.blockCount, 3);
  EXPECT_EQ(world.actorCount, 2);
}

// The side files are outside input: what they hold is kept within what the
// rules can go on from, so that no later step overflows.
TEST_F(GridSaveSlot, SideFileValuesAreKeptInTheRangesTheRulesCarry) {
  struct RangeCase {
    int64_t savedLevel;
    int64_t savedBombs;
    int32_t levelNumber;
    int32_t gridBombs;
  } cases[] = {
      {4, 2, 4, 2},
      {2147483647, 2147483647, 2147483647, MaxGridBombs},
      {0, -1, 8, 0},
      {-2147483647 - 1, -2147483647 - 1, 8, 0},
      {1, MaxGridBombs, 1, MaxGridBombs},
      {1, MaxGridBombs + 1, 1, MaxGridBombs},
  };
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.savedLevel) + " / " + std::to_string(c.savedBombs));
    writeFile(SlotFile, zeroPack());
    writeFile(MarkerFile, {});
    Bytes level;
    put32(level, c.savedLevel);
    writeFile(UserFile, level);
    Bytes sub;
    put32(sub, 5);
    put32(sub, c.savedBombs);
    writeFile(UserSubFile, sub);
    world.levelNumber = 8;
    loaded = loadLevel(world, SaveSlotLevel);
    ASSERT_EQ(world.gridMode, 1);
    EXPECT_EQ(world.levelNumber, c.levelNumber);
    EXPECT_EQ(world.gridBombs, c.gridBombs);
    EXPECT_EQ(world.subLevel, 5);
  }
}

TEST_F(GridSaveSlot, AFailedSlotLoadReadsNoSideFile) {
  writeFile(SlotFile, {1, 2, 3});
  writeFile(UserFile, {50, 0, 0, 0});
  world.levelNumber = 8;
  loaded = loadLevel(world, SaveSlotLevel);
  EXPECT_TRUE(notLoadable());
  EXPECT_EQ(world.levelNumber, 8);
}

// A save cut off at any byte (here: the file size limit reached) leaves the
// previous slot and side files whole, and reports that nothing was saved.
TEST_F(SaveSlot, ASaveCutOffPartWayLeavesTheOldSlotWhole) {
  buildSpriteWorld(world);
  world.levelNumber = 5;
  ASSERT_EQ(saveLevel(world, SlotFile), 1);
  const Bytes oldSlot = readFile(SlotFile);
  const Bytes oldUser = readFile(UserFile);

  world.block(0).x = 99;
  world.levelNumber = 6;
  auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit original{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &original), 0);
  for (rlim_t cut : {rlim_t{0}, rlim_t{1}, rlim_t{12}, rlim_t{4116}, rlim_t{30000},
                     static_cast<rlim_t>(oldSlot.size() - 1)}) {
    SCOPED_TRACE(cut);
    rlimit limited = original;
    limited.rlim_cur = cut;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    int result = saveLevel(world, SlotFile);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &original), 0);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(readFile(SlotFile), oldSlot);
    if (cut < 4) {
      EXPECT_EQ(readFile(UserFile), oldUser);
    }
    EXPECT_EQ(filesInLevels(), (std::vector<std::string>{"999999.bin", "user.bin"}));
  }
  std::signal(SIGXFSZ, previousHandler);

  // A temporary file left behind by a save that never finished (a crash)
  // disturbs neither loading nor the next save.
  writeFile("levels\\999999.bin.tmp-Ab12Cd", Bytes(100, 0xEE));
  loaded = loadLevel(world, SaveSlotLevel);
  EXPECT_FALSE(notLoadable());
  EXPECT_EQ(world.block(0).x, -32);
  world.block(0).x = 99;
  EXPECT_EQ(saveLevel(world, SlotFile), 1);
  loaded = loadLevel(world, SaveSlotLevel);
  EXPECT_EQ(world.block(0).x, 99);
}

}  // namespace
}  // namespace zandrix::testing
