/*
 * Writes native level files of versions 1 and 2 byte by byte, loads them by number and compares
 * the world with what was stored. The cases follow the loader's work: reading fields, replacing
 * stored play state, repairing positions and frame ranges, turning mode kinds into players, and
 * cutting counts at the limits. Later cases cover short files, huge counts, refused headers and
 * exhausted memory, where the load either fills records with zeros or leaves the complete empty
 * world. Where both versions run through the same table, differences come only from how many
 * frames each one stores.
 */
#include <chrono>
#include <climits>
#include <optional>

#include "game/levels/level_format.h"
#include "game/shell/shell.h"
#include "tests/levels/level_files.h"

namespace zandrix::testing {
namespace {

using NativeLoader = LevelTest;

// Animation 0 promises 3 frames and animation 3 promises 4, so the loader has to use each header's
// own count to find the pictures that follow.
ActorFile animatedActor() {
  ActorFile actor;
  actor.x = 100;
  actor.y = 200;
  actor.health = -7;
  actor.kind = Monster;
  actor.mark = 9;
  actor.animations[0] = {0, 2, {1, 2, 3, 4}, 7};
  actor.animations[3] = {1, 3, {5, 6, 7, 8}, 2};
  return actor;
}

// The expected values hold for both versions. Only the mark is passed in; the rest repeats
// animatedActor() and the defaults of ActorFile, so the three have to change together.
void expectActorRead(const Actor& actor, int mark) {
  EXPECT_EQ(actor.x, 100);
  EXPECT_EQ(actor.y, 200);
  EXPECT_EQ(actor.health, -7);
  // The file holds 33 here and 44 in the next field; the loader starts both afresh, with -1 for
  // exitsSeen.
  EXPECT_EQ(actor.exitsSeen, -1);
  EXPECT_EQ(actor.dyingTicks, 0);
  EXPECT_EQ(actor.kind, Monster);
  EXPECT_EQ(actor.bombs, 1);
  EXPECT_EQ(actor.bombs2, 2);
  EXPECT_EQ(actor.bombs3, 3);
  EXPECT_EQ(actor.patrons, 4);
  EXPECT_EQ(actor.anim, 0);
  EXPECT_EQ(actor.animCountdown, 0);
  EXPECT_EQ(actor.falling, 0);
  EXPECT_EQ(actor.animPeriod, 5);
  EXPECT_EQ(actor.stepLatch, 6);
  EXPECT_EQ(actor.animations[0].lastFrame, 2);
  EXPECT_EQ(actor.animations[3].firstFrame, 1);
  EXPECT_EQ(actor.animations[3].lastFrame, 3);
  for (const Animation& animation : actor.animations) EXPECT_EQ(animation.frame, 0);
  // The bounds are those of frame 0 of animation 0, a fully opaque picture.
  for (const Animation& animation : actor.animations) {
    // The bounds stored for animation 0 were 1, 2, 3, 4. The loader measures the picture instead,
    // and an opaque one spans columns 0 to 31 for all six animations.
    EXPECT_EQ(animation.left, 0);
    EXPECT_EQ(animation.right, 31);
  }
  EXPECT_EQ(actor.animations[0].frames[2].pixel(4, 4), framePixel(mark, 0, 2));
  // Column and row 31 are the last pixel of the last stored frame, so the picture was read to its
  // end.
  EXPECT_EQ(actor.animations[3].frames[3].pixel(31, 31), framePixel(mark, 3, 3));
}

TEST_F(NativeLoader, ReadsBothVersionsWithTheirReplacements) {
  for (int version : {1, 2}) {
    SCOPED_TRACE(version);
    // The target -5, 600 is kept as stored although a y of 600 would be out of range for a
    // position: targets do not go through that repair.
    BlockFile block{10, 20, Loose | Door, -5, 600, 3};
    writeFile(levelPath(4), levelFile(version, {block}, {animatedActor()}));
    loaded = loadLevel(world, 4);
    EXPECT_FALSE(notLoadable());
    EXPECT_EQ(world.fileVersion, version);
    ASSERT_EQ(world.blockCount, 1);
    ASSERT_EQ(world.actorCount, 1);
    const Block& b = world.block(0);
    EXPECT_EQ(b.x, 10);
    EXPECT_EQ(b.y, 20);
    EXPECT_EQ(b.flags, Loose | Door);
    EXPECT_EQ(b.targetX, -5);
    EXPECT_EQ(b.targetY, 600);
    EXPECT_EQ(b.image.pixel(7, 8), framePixel(3, 0, 0));
    EXPECT_EQ(b.falling, 0);
    // The file holds 0x77, which is 119, in the bytes for bounds and falling, so 31 can only come
    // from measuring the picture.
    EXPECT_EQ(b.right, 31);
    expectActorRead(world.actor(0), 9);
    const Animation& idle = world.actor(0).animations[0];
    if (version == 2) {
      // Only the frames the header promises are stored; the rest take no memory.
      EXPECT_TRUE(idle.frames[3].empty());
      EXPECT_TRUE(world.actor(0).animations[3].frames[4].empty());
    } else {
      // Version 1 stores all 64 frames and they are all kept, even though this animation's last
      // frame is 2.
      EXPECT_EQ(idle.frames[63].pixel(0, 0), framePixel(9, 0, 63));
    }
  }
}

TEST_F(NativeLoader, SmallestVersion2LevelHasTheDocumentedSize) {
  Bytes file = levelFile(2, {BlockFile{}}, {ActorFile{}});
  // The header, one block, one actor's fixed part and one frame for each of the 6 animations:
  // 28768 bytes in all.
  EXPECT_EQ(file.size(), 12u + 4116u + 64u + 6u * 4096u);
  writeFile(levelPath(1), file);
  loaded = loadLevel(world, 1);
  EXPECT_FALSE(notLoadable());
  EXPECT_EQ(world.actor(0).animations[5].frames[0].pixel(0, 0), framePixel(2, 5, 0));
}

TEST_F(NativeLoader, ResetsThePlayStateButKeepsPauseCheatsAndGridBomb) {
  writeFile(levelPath(2), levelFile(2, {BlockFile{}}, {ActorFile{}}));
  // Level 2 exists and level 3 does not, so the same reset is checked after a good load and after
  // a failed one.
  for (bool succeeds : {true, false}) {
    SCOPED_TRACE(succeeds);
    // Each field gets a value other than its reset value, since a field that was already clear
    // would prove nothing. They are set again in each round because the load before cleared some
    // of them.
    world.keys[keyLeft] = 1;
    world.keys[200] = 1;
    world.cellMarks[77] = 3;
    world.hitColumn = 4;
    world.hitRow = 5;
    world.levelPassed = world.started = world.playerDead = 1;
    world.goalMode = world.topDownMode = world.gridMode = 1;
    world.subLevel = 9;
    world.infotrons = 8;
    world.gridBombs = 7;
    world.bombPlaced = 1;
    world.bombActor = 3;
    world.paused = 1;
    world.menuShown = 1;
    world.cheats.playerNoDead = 1;
    world.bombColumn = 11;
    world.bombRow = 12;
    world.levelNumber = 42;
    world.editorTile = 7;
    world.saveSlotExists = 1;
    world.frameSkip = 9;
    world.deathTime = 1234;
    loaded = loadLevel(world, succeeds ? 2 : 3);
    EXPECT_EQ(world.keys[keyLeft], 0);
    EXPECT_EQ(world.keys[200], 0);
    EXPECT_EQ(world.cellMarks[77], 0);
    // -1 stands for no cell here, since column 0 and row 0 are real places.
    EXPECT_EQ(world.hitColumn, -1);
    EXPECT_EQ(world.hitRow, -1);
    EXPECT_EQ(world.levelPassed + world.started + world.playerDead, 0);
    EXPECT_EQ(world.goalMode + world.topDownMode + world.gridMode, 0);
    EXPECT_EQ(world.subLevel + world.infotrons + world.gridBombs + world.bombPlaced, 0);
    EXPECT_EQ(world.bombActor, -1);
    // From here on the values belong to the session and not to the level, so a reset that cleared
    // the whole world would break them.
    EXPECT_EQ(world.paused, 1);
    EXPECT_EQ(world.menuShown, 1);
    EXPECT_EQ(world.cheats.playerNoDead, 1);
    EXPECT_EQ(world.bombColumn, 11);
    EXPECT_EQ(world.bombRow, 12);
    EXPECT_EQ(world.levelNumber, 42);
    EXPECT_EQ(world.editorTile, 7);
    EXPECT_EQ(world.saveSlotExists, 1);
    EXPECT_EQ(world.frameSkip, 9);
    EXPECT_EQ(world.deathTime, 1234u);
  }
}

TEST_F(NativeLoader, PositionsOutsideTheRangeBecomeZero) {
  struct Case {
    int x, y, expectX, expectY;
  };
  const Case cases[] = {
      {-33, 0, 0, 0},     {-32, -32, -32, -32}, {672, 512, 672, 512}, {673, 5, 0, 5},
      {5, 513, 5, 0},     {5, -33, 5, 0},       {32767, -32768, 0, 0}, {300, 300, 300, 300},
  };
  for (int version : {1, 2}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << "v" << version << " " << c.x << "," << c.y);
      ActorFile actor;
      actor.x = c.x;
      actor.y = c.y;
      // The block and the actor get the same position, so one row of the table checks the repair
      // of both record types.
      writeFile(levelPath(1), levelFile(version, {BlockFile{c.x, c.y}}, {actor}));
      loaded = loadLevel(world, 1);
      ASSERT_EQ(world.actorCount, 1);
      EXPECT_EQ(world.block(0).x, c.expectX);
      EXPECT_EQ(world.block(0).y, c.expectY);
      EXPECT_EQ(world.actor(0).x, c.expectX);
      EXPECT_EQ(world.actor(0).y, c.expectY);
    }
  }
}

TEST_F(NativeLoader, VersionOneTakesTheLow16BitsBeforeTheRange) {
  BlockFile block;
  // As a full number this is 65636, far out of range. Checking the range before cutting to 16 bits
  // would give 0 instead of 100.
  block.x = 0x10064;  // low 16 bits: 100
  block.y = -0x10000 + 50;  // low 16 bits: 50
  writeFile(levelPath(1), levelFile(1, {block}, {ActorFile{}}));
  loaded = loadLevel(world, 1);
  EXPECT_EQ(world.block(0).x, 100);
  EXPECT_EQ(world.block(0).y, 50);
}

// Animation 0 is repaired as stored; the others are clamped to the 64 frames
// held after all their stored frames were consumed.
TEST_F(NativeLoader, RepairsAndClampsFrameRanges) {
  struct Case {
    int animation, first, last;
    int expectFirst, expectLast, framesKept;
  };
  const Case cases[] = {
      {0, 70, 2, 63, 63, 64},   {0, 5, 5, 5, 5, 6},      {0, 3, 1, 3, 4, 5},
      {0, 0, 200, 0, 63, 64},   {0, 63, 0, 63, 63, 64},  {2, 100, 70, 63, 63, 64},
      {4, 9, 255, 9, 63, 64},   {5, 40, 3, 40, 3, 4},    {1, 0, 63, 0, 63, 64},
  };
  for (int version : {2, 1}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << "v" << version << " anim " << c.animation << " " << c.first
                                      << ".." << c.last);
      ActorFile first;
      first.animations[static_cast<size_t>(c.animation)] = {c.first, c.last, {}, 0};
      ActorFile second;
      second.mark = 77;
      second.x = 123;
      writeFile(levelPath(1), levelFile(version, {BlockFile{}}, {first, second}));
      loaded = loadLevel(world, 1);
      ASSERT_EQ(world.actorCount, 2);
      const Animation& a = world.actor(0).animations[static_cast<size_t>(c.animation)];
      EXPECT_EQ(a.firstFrame, c.expectFirst);
      EXPECT_EQ(a.lastFrame, c.expectLast);
      int kept = version == 1 ? 64 : c.framesKept;
      // The last frame kept has to hold its own picture, which shows that the clamp dropped frames
      // from the end and not from the start.
      EXPECT_EQ(a.frames[static_cast<size_t>(kept - 1)].pixel(0, 0),
                framePixel(2, c.animation, kept - 1));
      // With 64 frames kept there is no next slot to look at, and the index would run past the
      // array.
      if (kept < 64) {
        EXPECT_TRUE(a.frames[static_cast<size_t>(kept)].empty());
      }
      // The next actor is read from its own place.
      EXPECT_EQ(world.actor(1).x, 123);
      EXPECT_EQ(world.actor(1).animations[0].frames[0].pixel(0, 0), framePixel(77, 0, 0));
    }
  }
}

TEST_F(NativeLoader, ModeKindsBecomePlayersAndSetTheirModes) {
  struct Case {
    std::vector<int> kinds;
    int goalMode, topDownMode;
  };
  const Case cases[] = {
      {{GoalPlayer}, 1, 0},
      {{TopDownPlayer}, 0, 1},
      {{Monster, GoalPlayer, TopDownPlayer, GoalPlayer}, 1, 1},
      {{Player, Monster}, 0, 0},
  };
  for (int version : {2, 1}) {
    for (const Case& c : cases) {
      std::vector<ActorFile> actors;
      for (int kind : c.kinds) {
        ActorFile a;
        a.kind = kind;
        actors.push_back(a);
      }
      writeFile(levelPath(1), levelFile(version, {BlockFile{}}, actors));
      loaded = loadLevel(world, 1);
      ASSERT_EQ(world.actorCount, static_cast<int>(c.kinds.size()));
      EXPECT_EQ(world.goalMode, c.goalMode);
      EXPECT_EQ(world.topDownMode, c.topDownMode);
      for (int i = 0; i < world.actorCount; ++i) {
        int kind = c.kinds[static_cast<size_t>(i)];
        // The kinds that chose a mode are gone after the load, so later code sees ordinary players
        // and has to ask the world's mode fields.
        EXPECT_EQ(world.actor(i).kind, kind == GoalPlayer || kind == TopDownPlayer ? Player : kind);
      }
    }
  }
}

TEST_F(NativeLoader, CutCountsConsumeTheRecordsBeyondTheLimit) {
  for (int version : {2, 1}) {
    SCOPED_TRACE(version);
    std::vector<BlockFile> blocks(MaxBlocks + 6);
    // The remainder keeps x from 0 to 599, inside the accepted range, so no position is repaired
    // to 0.
    for (size_t i = 0; i < blocks.size(); ++i) blocks[i].x = static_cast<int>(i % 600);
    ActorFile actor;
    actor.x = 321;
    actor.mark = 66;
    writeFile(levelPath(1), levelFile(version, blocks, {actor}));
    loaded = loadLevel(world, 1);
    ASSERT_EQ(world.blockCount, MaxBlocks);
    EXPECT_EQ(world.block(MaxBlocks - 1).x, (MaxBlocks - 1) % 600);
    ASSERT_EQ(world.actorCount, 1);
    // The actor lies behind six blocks that are not kept. Stopping at the limit without passing
    // over them would read block bytes as an actor.
    EXPECT_EQ(world.actor(0).x, 321);
    EXPECT_EQ(world.actor(0).animations[0].frames[0].pixel(0, 0), framePixel(66, 0, 0));
  }
  std::vector<ActorFile> actors(MaxActors + 5);
  for (size_t i = 0; i < actors.size(); ++i) actors[i].x = static_cast<int>(i);
  // This actor stores 6 frames in its first animation where the others store 1, so the actors
  // after it are found only if each record's own length is followed.
  actors[3].animations[0].lastFrame = 5;
  writeFile(levelPath(1), levelFile(2, {BlockFile{}}, actors));
  loaded = loadLevel(world, 1);
  ASSERT_EQ(world.actorCount, MaxActors);
  EXPECT_EQ(world.actor(MaxActors - 1).x, MaxActors - 1);
  EXPECT_FALSE(notLoadable());
}

// Records beyond the cut are skipped by seeking: an actor stored after 20 GB
// of blocks in a sparse file is found where it lies, without the blocks
// being read (the benchmark BM_LoadPastSparseCutRecords measures it).
TEST_F(NativeLoader, CutRecordsOfAHugeSparseFileAreSkippedToTheActors) {
  // The 5000000 extra blocks of 4116 bytes make about 20.6 GB, which also takes the actor's offset
  // far beyond 32 bits.
  constexpr int64_t blocks = MaxBlocks + 5000000;
  Bytes header;
  putHeader(header, 2, blocks, 1);
  writeFile(levelPath(1), header);
  const std::string path = "levels/1.bin";
  // Growing the file leaves a hole that reads as zeros and takes no disk space where the file
  // system supports sparse files.
  std::filesystem::resize_file(path, 12 + static_cast<uintmax_t>(blocks) * 4116);
  ActorFile actor;
  actor.x = 321;
  actor.mark = 67;
  Bytes record;
  putActor(record, actor);
  {
    // Appending puts the actor right after the last block. The inner scope closes the stream, so
    // the bytes have reached the file before the load opens it.
    std::ofstream out(path, std::ios::binary | std::ios::app);
    out.write(reinterpret_cast<const char*>(record.data()), static_cast<std::streamsize>(record.size()));
    ASSERT_TRUE(out.good());
  }
  loaded = loadLevel(world, 1);
  // Removed before the checks, so a failed ASSERT does not leave the huge file lying about until
  // TearDown.
  std::filesystem::remove(path);
  EXPECT_FALSE(notLoadable());
  ASSERT_EQ(world.blockCount, MaxBlocks);
  ASSERT_EQ(world.actorCount, 1);
  EXPECT_EQ(world.actor(0).x, 321);
  EXPECT_EQ(world.actor(0).animations[0].frames[0].pixel(0, 0), framePixel(67, 0, 0));
}

TEST_F(NativeLoader, ShortFilesGiveZeroFilledRecords) {
  Bytes file = levelFile(2, {BlockFile{50, 60}, BlockFile{70, 80}}, {ActorFile{}, ActorFile{}});
  struct Case {
    size_t length;
    int secondBlockX;
    bool firstActorFramed;
  };
  const Case cases[] = {
      {12 + 4116, 0, false},                // before the second block
      {12 + 2 * 4116 + 64 + 100, 70, true},  // inside the first actor's first frame
      {12, 0, false},                       // only the header
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    writeFile(levelPath(1), Bytes(file.begin(), file.begin() + static_cast<ptrdiff_t>(c.length)));
    loaded = loadLevel(world, 1);
    EXPECT_FALSE(notLoadable());
    ASSERT_EQ(world.blockCount, 2);
    ASSERT_EQ(world.actorCount, 2);
    EXPECT_EQ(world.block(1).x, c.secondBlockX);
    EXPECT_EQ(world.block(1).image.empty(), c.secondBlockX == 0);
    EXPECT_EQ(world.actor(0).kind, c.firstActorFramed ? Player : 0);
    // 25 pixels of the first frame were stored, the rest reads as zero.
    EXPECT_EQ(world.actor(0).animations[0].frames[0].pixel(0, 24),
              c.firstActorFramed ? framePixel(2, 0, 0) : 0u);
    EXPECT_EQ(world.actor(0).animations[0].frames[0].pixel(0, 25), 0u);
    EXPECT_EQ(world.actor(1).kind, 0);
    // The replacement of exitsSeen happens even for a record the file did not hold; it is not a
    // zero like the fields read from nothing.
    EXPECT_EQ(world.actor(1).exitsSeen, -1);
  }
}

TEST_F(NativeLoader, HugeCountsInAShortFileFinishAtOnceWithoutFrameMemory) {
  for (int version : {2, 1}) {
    SCOPED_TRACE(version);
    Bytes file;
    // Passing over this many records of 4116 bytes comes to about 8.8 million million bytes, so
    // the sizes need 64-bit arithmetic, and the loader must not walk through the records one by
    // one.
    putHeader(file, version, INT_MAX, INT_MAX);
    file.resize(file.size() + 5000, 0xFF);
    writeFile(levelPath(1), file);
    auto start = std::chrono::steady_clock::now();
    loaded = loadLevel(world, 1);
    auto elapsed = std::chrono::steady_clock::now() - start;
    // A generous bound for a slow machine; looping over two thousand million records would still
    // go past it.
    EXPECT_LT(elapsed, std::chrono::seconds(2));
    EXPECT_EQ(world.blockCount, MaxBlocks);
    EXPECT_EQ(world.actorCount, MaxActors);
    int framesHeld = 0;
    for (int i = 0; i < world.actorCount; ++i) {
      for (const Animation& a : world.actor(i).animations) {
        EXPECT_LE(a.lastFrame, 63);
        for (const Picture& p : a.frames) framesHeld += p.empty() ? 0 : 1;
      }
    }
    // Frames with nothing behind them in the file take no memory, although the tables of blocks
    // and actors are filled to their limits.
    EXPECT_EQ(framesHeld, 0);
  }
}

TEST_F(NativeLoader, FailedLoadsShowGameOverWithTheEmptyWorld) {
  // Files that exist under the numbers a level below 1 would use: never read.
  writeFile(levelPath(0), levelFile(2, {BlockFile{}}, {ActorFile{}}));
  writeFile(levelPath(-1), levelFile(2, {BlockFile{}}, {ActorFile{}}));
  Bytes good = levelFile(2, {BlockFile{}}, {ActorFile{}});
  // Replaces just the first 12 bytes of a good level, so the header is the sole reason for the
  // refusal.
  auto withHeader = [&](int version, int blocks, int actors) {
    Bytes file = good;
    Bytes header;
    putHeader(header, version, blocks, actors);
    std::copy(header.begin(), header.end(), file.begin());
    return file;
  };
  struct Case {
    const char* name;
    int n;
    // No value means the file does not exist, while an empty Bytes means it exists with no
    // content; the two cases differ in whether opening succeeds.
    std::optional<Bytes> file;
  };
  const Case cases[] = {
      {"level 0", 0, std::nullopt},
      {"level -1", -1, std::nullopt},
      {"missing file", 5, std::nullopt},
      {"empty file", 5, Bytes{}},
      {"version 0", 5, withHeader(0, 1, 1)},
      {"version 3", 5, withHeader(3, 1, 1)},
      {"no blocks", 5, withHeader(2, 0, 1)},
      {"negative blocks", 5, withHeader(1, -4, 1)},
      {"no actors", 5, withHeader(2, 1, 0)},
      {"negative actors", 5, withHeader(2, 1, INT_MIN)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Takes away the file of the case before, which would otherwise still be there for the case of
    // the missing file.
    std::filesystem::remove(native(levelPath(5)));
    if (c.file) writeFile(levelPath(5), *c.file);
    // Set again for each case, so that a failed load that returned early without the reset would
    // be noticed.
    world.goalMode = 1;
    loaded = loadLevel(world, c.n);
    EXPECT_TRUE(notLoadable());
    expectEmptyWorld(world);
    EXPECT_EQ(world.goalMode, 0);
  }
}

// The shell's "Game over !" comes after the load: ticks run while it is open.
TEST_F(NativeLoader, TheEmptyWorldIsCompleteWhileTheBoxIsShown) {
  writeFile(levelPath(1), levelFile(2, {BlockFile{}}, {ActorFile{}}));
  // Loading a good level first fills the world, so the empty world seen later has to come from the
  // failed load and not from the fixture's start.
  loaded = loadLevel(world, 1);
  bool checked = false;
  layer.whileBoxOpen = [&] {
    // Checks inside a callback that is never called cannot fail, so the flag records that the box
    // really opened.
    checked = true;
    EXPECT_EQ(world.blockCount, 0);
    EXPECT_TRUE(world.blocks[0] && world.actors[0]);
  };
  Shell shell{world, layer};
  // There is no level 9 in the folder, so the load fails and the box is shown.
  loadLevelOrSayGameOver(shell, 9);
  EXPECT_TRUE(checked);
  // The count has to be right before the first box is looked at, and it also rules out a second
  // message.
  ASSERT_EQ(layer.boxes.size(), 1u);
  EXPECT_EQ(layer.boxes[0].text, "Game over !");
  EXPECT_EQ(layer.boxes[0].caption, "Zandrix...");
  EXPECT_EQ(layer.boxes[0].buttons, platform::BoxButtons::Ok);
}

TEST_F(NativeLoader, ARecordThatCannotBeAllocatedFailsTheLoadCleanly) {
  std::vector<BlockFile> blocks(3);
  std::vector<ActorFile> actors(3);
  // The second actor asks for goal mode. A load that fails after reading it has to take the mode
  // back, which the check of goalMode below looks for.
  actors[1].kind = GoalPlayer;
  writeFile(levelPath(1), levelFile(2, blocks, actors));
  // The level has three blocks and three actors. Counting one allocation for each record, the
  // limits stop the load at the first block, at the last block and at each of the three actors.
  for (int allocations : {0, 2, 3, 4, 5}) {
    SCOPED_TRACE(allocations);
    levelformat::exhaustRecordMemoryAfter(allocations);
    loaded = loadLevel(world, 1);
    // Lifted before the checks, because the limit lives outside the world and would otherwise
    // reach into later loads.
    levelformat::exhaustRecordMemoryAfter(-1);
    EXPECT_TRUE(notLoadable());
    expectEmptyWorld(world);
    EXPECT_EQ(world.goalMode, 0);
  }
  // The same world and file load normally once the limit is gone, so the failures left nothing
  // behind that blocks a later load.
  loaded = loadLevel(world, 1);
  EXPECT_FALSE(notLoadable());
  EXPECT_EQ(world.actorCount, 3);
}

}  // namespace
}  // namespace zandrix::testing
