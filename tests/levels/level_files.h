// Level files built in code for the level storage tests, and a fresh working
// directory with a "levels" folder for every test.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/levels/levels.h"
#include "game/world/world.h"
#include "tests/support/fake_platform.h"

namespace zandrix::testing {

using Bytes = std::vector<uint8_t>;

// Stores the low byte first and drops everything above 16 bits: -5 becomes FB FF, which a signed
// 16-bit read turns back into -5.
inline void put16(Bytes& out, int value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}
// The 64-bit parameter takes signed counts and unsigned pixels alike without changing their low 32
// bits, which are the part written.
inline void put32(Bytes& out, int64_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}
inline void put8(Bytes& out, int value) { out.push_back(static_cast<uint8_t>(value)); }

// Every stored picture is filled with one opaque colour so that each frame of
// each record can be told apart after loading.
inline uint32_t framePixel(int mark, int animation, int frame) {
  return 0xFF000000u | static_cast<uint32_t>(mark & 0xFF) << 16 |
         static_cast<uint32_t>(animation) << 8 | static_cast<uint32_t>(frame & 0xFF);
}
// 1024 pixels are one picture of 32 x 32, or 4096 bytes.
inline void putPicture(Bytes& out, uint32_t pixel) {
  for (int i = 0; i < 1024; ++i) put32(out, pixel);
}

// Tests fill this by position, as in BlockFile{10, 20, flags}, so reordering the fields would
// silently change what they store.
struct BlockFile {
  int x = 0;
  int y = 0;
  uint32_t flags = 0;
  int targetX = 0;
  int targetY = 0;
  int mark = 1;  // picture: framePixel(mark, 0, 0); 0 leaves it transparent
};

// The default bounds and frame differ from what the loader puts in their place, so a stored value
// that slips through is noticed. Tests also fill this type by position.
struct AnimationFile {
  int firstFrame = 0;
  int lastFrame = 0;
  std::array<int, 4> bounds{9, 9, 9, 9};
  int frame = 7;
};

// The counters from bombs to stepLatch default to 1 through 6, all different, so a reader that
// swaps two of them or is off by one place is caught.
struct ActorFile {
  int x = 0;
  int y = 0;
  int health = 100;
  int kind = Player;
  int bombs = 1;
  int bombs2 = 2;
  int bombs3 = 3;
  int patrons = 4;
  int animPeriod = 5;
  int stepLatch = 6;
  int mark = 2;
  std::array<AnimationFile, AnimationCount> animations{};
  // How many frames the entry holds for animation k; -1: what its header
  // promises (lastFrame + 1, after the repair of animation 0).
  std::array<int, AnimationCount> storedFrames{-1, -1, -1, -1, -1, -1};
};

inline int promisedFrames(const AnimationFile& a, int k) {
  int first = a.firstFrame, last = a.lastFrame;
  if (k == 0) {
    first = std::min(first, 63);
    if (last < first) last = first + 1;
    last = std::min(last, 63);
  }
  return last + 1;
}

// Mark 0 yields pixel 0, whose alpha is 0, so the whole picture is transparent.
inline uint32_t pictureOf(int mark, int k, int f) {
  return mark == 0 ? 0u : framePixel(mark, k, f);
}

// The counts are written as given and need not match the records that follow; the tests for cut
// and damaged files use that.
inline void putHeader(Bytes& out, int version, int64_t blocks, int64_t actors) {
  put32(out, version);
  put32(out, blocks);
  put32(out, actors);
}

// One record is 12 bytes of fields, 4096 of picture and 8 of trailing bytes, 4116 together. Tests
// that cut files or compute offsets count on this size.
inline void putBlock(Bytes& out, const BlockFile& b) {
  put16(out, b.x);
  put16(out, b.y);
  put32(out, b.flags);
  put16(out, b.targetX);
  put16(out, b.targetY);
  putPicture(out, pictureOf(b.mark, 0, 0));
  for (int i = 0; i < 5; ++i) put8(out, 0x77);  // bounds and falling, replaced
  for (int i = 0; i < 3; ++i) put8(out, 0x55);  // filler
}

// The fixed part is 22 bytes of fields and 6 animation headers of 7 bytes, 64 in all. The pictures
// come after the last header, so a reader needs all six headers before it can tell where the actor
// ends.
inline void putActor(Bytes& out, const ActorFile& a) {
  put16(out, a.x);
  put16(out, a.y);
  put16(out, a.health);
  put16(out, 33);  // exitsSeen, replaced
  put16(out, 44);  // dyingTicks, replaced
  put8(out, a.kind);
  put8(out, a.bombs);
  put8(out, a.bombs2);
  put8(out, a.bombs3);
  put8(out, a.patrons);
  put8(out, 3);    // anim, replaced
  put16(out, 55);  // animCountdown, replaced
  put8(out, 1);    // falling, replaced
  put8(out, a.animPeriod);
  put16(out, a.stepLatch);
  for (const AnimationFile& anim : a.animations) {
    for (int b : anim.bounds) put8(out, b);
    put8(out, anim.firstFrame);
    put8(out, anim.lastFrame);
    put8(out, anim.frame);
  }
  for (int k = 0; k < AnimationCount; ++k) {
    int frames = a.storedFrames[static_cast<size_t>(k)];
    // A negative entry means the count follows the header; a count of 0 or more is written as it
    // stands, even when it disagrees with the header.
    if (frames < 0) frames = promisedFrames(a.animations[static_cast<size_t>(k)], k);
    for (int f = 0; f < frames; ++f) putPicture(out, pictureOf(a.mark, k, f));
  }
}

// Version 1 stores each field as a 32-bit word and has no filler: 20 bytes, the picture, then 20
// bytes, which makes 4136.
inline void putOldBlock(Bytes& out, const BlockFile& b) {
  put32(out, b.x);
  put32(out, b.y);
  put32(out, b.flags);
  put32(out, b.targetX);
  put32(out, b.targetY);
  putPicture(out, pictureOf(b.mark, 0, 0));
  for (int i = 0; i < 5; ++i) put32(out, 0x77);
}

// Unlike in version 2, the kind comes before the health. The constants 33, 44, 3, 55 and 1 sit in
// fields that the loader replaces.
inline void putOldActor(Bytes& out, const ActorFile& a) {
  for (int64_t word : {int64_t{a.x}, int64_t{a.y}, int64_t{a.kind}, int64_t{a.health}, int64_t{33},
                       int64_t{44}, int64_t{a.bombs}, int64_t{a.bombs2}, int64_t{a.bombs3},
                       int64_t{a.patrons}, int64_t{3}, int64_t{55}, int64_t{1},
                       int64_t{a.animPeriod}, int64_t{a.stepLatch}}) {
    put32(out, word);
  }
  for (int k = 0; k < AnimationCount; ++k) {
    // Version 1 stores 64 frames whatever the header says, and each animation's header follows its
    // own frames. An actor therefore has a fixed size of 60 + 6 * (64 * 4096 + 28) = 1573092
    // bytes.
    for (int f = 0; f < 64; ++f) putPicture(out, pictureOf(a.mark, k, f));
    const AnimationFile& anim = a.animations[static_cast<size_t>(k)];
    for (int b : anim.bounds) put32(out, b);
    put32(out, anim.firstFrame);
    put32(out, anim.lastFrame);
    put32(out, anim.frame);
  }
}

inline Bytes levelFile(int version, const std::vector<BlockFile>& blocks,
                       const std::vector<ActorFile>& actors) {
  Bytes out;
  putHeader(out, version, static_cast<int64_t>(blocks.size()), static_cast<int64_t>(actors.size()));
  // Version 1 alone selects the old layout; another number is written with the records of version
  // 2.
  for (const BlockFile& b : blocks) version == 1 ? putOldBlock(out, b) : putBlock(out, b);
  for (const ActorFile& a : actors) version == 1 ? putOldActor(out, a) : putActor(out, a);
  return out;
}

// Level paths are spelled with backslashes, which a POSIX system takes for ordinary letters of a
// name, so they have to be turned before the standard library sees them.
inline std::string native(const std::string& path) {
  std::string result = path;
  for (char& c : result) {
    if (c == '\\') c = '/';
  }
  return result;
}

inline void writeFile(const std::string& path, const Bytes& bytes) {
  // Truncating matters because tests write the same level number again and again; the tail of a
  // longer earlier file would otherwise change the size and the contents.
  std::ofstream out(native(path), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened gives an empty result, the same as an empty file; exists() tells
// the two apart.
inline Bytes readFile(const std::string& path) {
  std::ifstream in(native(path), std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline bool exists(const std::string& path) { return std::filesystem::exists(native(path)); }

inline std::string levelPath(int n, const char* extension = "bin") {
  return "levels\\" + std::to_string(n) + "." + extension;
}

inline Bytes zeroPack() { return Bytes(GridPackSize, 0); }

// Each test runs in a fresh directory holding an empty "levels" folder; a
// test's loads keep what the last one reported in `loaded`.
class LevelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string templ = (std::filesystem::temp_directory_path() / "zandrix-levels-XXXXXX").string();
    // mkdtemp writes the chosen name over the X letters in place, so the path has to be read from
    // templ after the call.
    ASSERT_NE(::mkdtemp(templ.data()), nullptr);
    directory_ = templ;
    previous_ = std::filesystem::current_path();
    // Level paths are relative, so the working directory decides which files a load sees. It
    // belongs to the whole process, so two of these tests cannot run at once on threads of one
    // process.
    std::filesystem::current_path(directory_);
    std::filesystem::create_directory("levels");
  }
  void TearDown() override {
    // Step out of the folder before deleting it, so that the process is not left in a directory
    // that no longer exists.
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(directory_);
  }

  // The load reported the level as not loadable (the shell then shows
  // "Game over !").
  bool notLoadable() const { return loaded.levelNotLoadable; }

  // The empty world still owns a zeroed block and actor in slot 0, so code that looks at the first
  // record finds one; the slots after it are null. The two ASSERTs keep the reads below from
  // following a null pointer.
  static void expectEmptyWorld(const World& world) {
    EXPECT_EQ(world.fileVersion, 0);
    EXPECT_EQ(world.blockCount, 0);
    EXPECT_EQ(world.actorCount, 0);
    ASSERT_TRUE(world.blocks[0]);
    ASSERT_TRUE(world.actors[0]);
    EXPECT_EQ(world.block(0).x, 0);
    EXPECT_EQ(world.actor(0).kind, 0);
    EXPECT_TRUE(world.block(0).image.empty());
    for (size_t i = 1; i < world.blocks.size(); ++i) EXPECT_FALSE(world.blocks[i]) << i;
    for (size_t i = 1; i < world.actors.size(); ++i) EXPECT_FALSE(world.actors[i]) << i;
  }

  FakePlatform layer;
  RulesReport loaded;
  // GoogleTest builds a new fixture for each test, so nothing carries over between tests. Within
  // one test the same world is loaded repeatedly, which lets leftovers from an earlier load show.
  World world;

 private:
  std::filesystem::path directory_;
  std::filesystem::path previous_;
};

}  // namespace zandrix::testing
