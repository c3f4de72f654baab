// Random, truncated and mutated level files: every one loads into a sound
// world or gives "Game over !" with the empty world, and a loaded one saves
// and loads again with the same counts.
#include <climits>
#include <random>

#include "tests/levels/level_files.h"

namespace zandrix::testing {
namespace {

using LevelFuzz = LevelTest;

// States what holds after a load, whether it succeeded or not. Positions lie within -32..672 and
// -32..512, and the two mode kinds have been turned into Player. A failed ASSERT leaves only this
// function, so the caller goes on.
void expectSoundWorld(const World& world) {
  ASSERT_GE(world.blockCount, 0);
  ASSERT_LE(world.blockCount, MaxBlocks);
  ASSERT_GE(world.actorCount, 0);
  ASSERT_LE(world.actorCount, MaxActors);
  ASSERT_TRUE(world.blocks[0]);
  ASSERT_TRUE(world.actors[0]);
  for (int i = 0; i < world.blockCount; ++i) {
    // The slot has to be checked before block() follows it, or a missing record would crash the
    // run instead of failing the test.
    ASSERT_TRUE(world.blocks[static_cast<size_t>(i)]);
    const Block& b = world.block(i);
    EXPECT_TRUE(b.x >= -32 && b.x <= 672 && b.y >= -32 && b.y <= 512);
  }
  for (int i = 0; i < world.actorCount; ++i) {
    ASSERT_TRUE(world.actors[static_cast<size_t>(i)]);
    const Actor& a = world.actor(i);
    EXPECT_TRUE(a.x >= -32 && a.x <= 672 && a.y >= -32 && a.y <= 512);
    EXPECT_NE(a.kind, GoalPlayer);
    EXPECT_NE(a.kind, TopDownPlayer);
    for (const Animation& animation : a.animations) {
      EXPECT_LE(animation.firstFrame, LastFrameIndex);
      EXPECT_LE(animation.lastFrame, LastFrameIndex);
      EXPECT_EQ(animation.frame, 0);
    }
    // Only animation 0 is put in order by the loader. Another animation may keep a first frame
    // after its last one, such as 40..3, so the order is not checked for those.
    EXPECT_LE(a.animations[0].firstFrame, a.animations[0].lastFrame);
  }
}

// Builds a well-formed file with 1 to 4 blocks and 1 to 2 actors whose values may lie out of
// range: positions run from -100 to 700, which passes the accepted range on both sides.
Bytes sampleLevel(std::mt19937& rng, int version) {
  std::uniform_int_distribution<int> small(0, 3), frame(0, 255), position(-100, 700), any(0, 255);
  std::vector<BlockFile> blocks(static_cast<size_t>(1 + small(rng)));
  // Values in a braced list are evaluated from left to right, so the order in which the generator
  // is used, and with it the level, is fixed.
  for (BlockFile& b : blocks) b = {position(rng), position(rng), static_cast<uint32_t>(any(rng)), 0, 0, any(rng)};
  std::vector<ActorFile> actors(static_cast<size_t>(1 + small(rng) % 2));
  for (ActorFile& a : actors) {
    a.x = position(rng);
    a.kind = any(rng) % 10;
    a.mark = any(rng);
    for (AnimationFile& animation : a.animations) {
      // Mostly short loops, now and then ranges far beyond the 64 frames.
      bool wide = any(rng) < 20;
      animation.firstFrame = wide ? frame(rng) : small(rng);
      animation.lastFrame = wide ? frame(rng) : small(rng);
    }
  }
  return levelFile(version, blocks, actors);
}

void mutate(std::mt19937& rng, Bytes& file) {
  std::uniform_int_distribution<int> choice(0, 5), any(0, 255);
  static const int64_t words[] = {0, 1, 2, 3, -1, 1024, 1025, 128, 129, INT_MAX, INT_MIN, 100000};
  switch (choice(rng)) {
    case 0:  // truncated anywhere
      // Both ends are included, so the file may become empty or stay whole.
      file.resize(std::uniform_int_distribution<size_t>(0, file.size())(rng));
      break;
    case 1:  // a header word replaced by a telling value
    case 2: {
      // The three header words take 12 bytes, and a shorter file has no complete header to change.
      // The offset becomes 0, 4 or 8: version, blocks or actors.
      if (file.size() < 12) break;
      size_t at = 4 * std::uniform_int_distribution<size_t>(0, 2)(rng);
      int64_t value = words[std::uniform_int_distribution<size_t>(0, std::size(words) - 1)(rng)];
      for (int i = 0; i < 4; ++i) file[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
      break;
    }
    case 3:  // bytes flipped, often in the first record headers
    // Choices 3 and 4 both end up here, so flipping bytes is as likely as changing the header.
    // Choice 5 still reaches its own label below.
    default:
      for (int i = 0; i < 8 && !file.empty(); ++i) {
        // About half of the flips stay in the first 4300 bytes, which take in the header and the
        // first version 2 block (12 + 4116 = 4128). The loop's check for an empty file keeps limit
        // - 1 from wrapping round.
        size_t limit = any(rng) < 128 ? std::min<size_t>(file.size(), 4300) : file.size();
        file[std::uniform_int_distribution<size_t>(0, limit - 1)(rng)] = static_cast<uint8_t>(any(rng));
      }
      break;
    case 5:  // bytes appended
      // Adds up to 255 * 37 = 9435 bytes, all of the same value.
      file.resize(file.size() + static_cast<size_t>(any(rng)) * 37, static_cast<uint8_t>(any(rng)));
      break;
  }
}

Bytes randomBytes(std::mt19937& rng) {
  std::uniform_int_distribution<int> any(0, 255);
  Bytes file(std::uniform_int_distribution<size_t>(0, 20000)(rng));
  for (uint8_t& b : file) b = static_cast<uint8_t>(any(rng));
  // Half of them start with a version the loader accepts.
  if (file.size() >= 4 && any(rng) < 128) {
    // Gives version 1 or 2; with the other three bytes at zero, the load gets past the version
    // check and reaches the counts.
    file[0] = static_cast<uint8_t>(1 + any(rng) % 2);
    file[1] = file[2] = file[3] = 0;
  }
  return file;
}

// A refused file has to leave the empty world behind, and that world has to pass the general check
// as well, so the check runs in both cases.
void loadAndCheck(World& world, int n) {
  if (loadLevel(world, n).levelNotLoadable) {
    EXPECT_EQ(world.blockCount + world.actorCount + world.fileVersion, 0);
    for (size_t i = 1; i < world.blocks.size(); ++i) ASSERT_FALSE(world.blocks[i]);
  }
  expectSoundWorld(world);
}

TEST_F(LevelFuzz, AnyFileLoadsSoundlyOrGivesGameOver) {
  // The fixed seed makes the rounds repeatable, and the trace names the round that failed.
  std::mt19937 rng(20240611u);
  std::uniform_int_distribution<int> any(0, 255);
  for (int round = 0; round < 400; ++round) {
    SCOPED_TRACE(round);
    Bytes file;
    // One round in four uses raw bytes; the other three start from a good version 2 level and
    // damage it one to three times.
    switch (round % 4) {
      case 0: file = randomBytes(rng); break;
      default: file = sampleLevel(rng, 2); break;
    }
    if (round % 4 != 0) {
      int mutations = 1 + any(rng) % 3;
      for (int m = 0; m < mutations; ++m) mutate(rng, file);
    }
    writeFile(levelPath(1), file);
    loadAndCheck(world, 1);
    if (world.blockCount > 0 && world.actorCount > 0) {
      // The counts are taken before the second load, because that load replaces the same world.
      int blocks = world.blockCount, actors = world.actorCount;
      ASSERT_EQ(saveLevel(world, SaveSlotPath), 1);
      loadAndCheck(world, SaveSlotLevel);
      EXPECT_EQ(world.blockCount, blocks);
      EXPECT_EQ(world.actorCount, actors);
    }
  }
}

TEST_F(LevelFuzz, OldAndPackFilesCutOrMutated) {
  std::mt19937 rng(77u);
  // Built once and copied in each round, so damage does not add up from one round to the next. A
  // version 1 actor alone takes about 1.5 MB.
  const Bytes old = sampleLevel(rng, 1);
  Bytes pack = zeroPack();
  for (uint8_t& b : pack) b = static_cast<uint8_t>(rng() % 8);
  // Level 2 has the marker and level 1 has none. Odd rounds use the old file and even rounds the
  // pack.
  writeFile(levelPath(2, "sup"), {});
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE(round);
    Bytes file = round % 2 ? old : pack;
    mutate(rng, file);
    writeFile(levelPath(round % 2 ? 1 : 2), file);
    loadAndCheck(world, round % 2 ? 1 : 2);
    // A pack whose size was changed is read as a native level instead, so the mode has to be asked
    // for first.
    if (world.gridMode) {
      EXPECT_EQ(world.blockCount + world.actorCount, 0);
    }
  }
}

}  // namespace
}  // namespace zandrix::testing
