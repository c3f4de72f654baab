// Native level files of both versions as the program loads them at start-up:
// the replaced fields, the position range, the player kinds of the two
// movement modes and the opaque bounds found in the pictures.
#include "tests/scenarios/scenario.h"

namespace zandrix::scenarios {
namespace {

using Bytes = std::vector<uint8_t>;

void put32(Bytes& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}
void putSprite(Bytes& out, const Sprite32& sprite) {
  for (uint32_t pixel : sprite) put32(out, pixel);
}

// A version 1 block record: every scalar a 32-bit word.
void putOldBlock(Bytes& out, uint32_t x, uint32_t y, uint32_t flags, uint32_t targetX, uint32_t targetY,
                 const Sprite32& image) {
  for (uint32_t word : {x, y, flags, targetX, targetY}) put32(out, word);
  putSprite(out, image);
  for (int i = 0; i < 5; ++i) put32(out, 0x77);  // bounds and falling, replaced on reading
}

struct OldAnimation {
  uint32_t firstFrame = 0;
  uint32_t lastFrame = 0;
};

// A version 1 actor record: fifteen head words, then per animation its 64
// frames and seven words. Only frame 0 of animation 0 holds a picture.
void putOldActor(Bytes& out, const std::array<uint32_t, 15>& head, const std::array<OldAnimation, 6>& ranges,
                 const Sprite32& frame0) {
  for (uint32_t word : head) put32(out, word);
  for (size_t k = 0; k < 6; ++k) {
    for (int f = 0; f < 64; ++f) putSprite(out, k == 0 && f == 0 ? frame0 : Sprite32{});
    for (uint32_t bound : {9u, 9u, 9u, 9u}) put32(out, bound);
    put32(out, ranges[k].firstFrame);
    put32(out, ranges[k].lastFrame);
    put32(out, 7);  // frame, replaced
  }
}

void expectBlock(const json& block, int x, int y, uint32_t flags, std::array<int, 4> bounds) {
  EXPECT_EQ(block["x"], x);
  EXPECT_EQ(block["y"], y);
  EXPECT_EQ(block["flags"], flags);
  EXPECT_EQ(block["left"], bounds[0]);
  EXPECT_EQ(block["top"], bounds[1]);
  EXPECT_EQ(block["right"], bounds[2]);
  EXPECT_EQ(block["bottom"], bounds[3]);
  EXPECT_EQ(block["falling"], 0);
}

// The fields that every load replaces, and the bounds of animation 0's first
// frame in all six animations.
void expectLoadedActor(const json& actor, std::array<int, 4> bounds) {
  EXPECT_EQ(actor["exitsSeen"], -1);
  EXPECT_EQ(actor["dyingTicks"], 0);
  EXPECT_EQ(actor["anim"], 0);
  EXPECT_EQ(actor["animCountdown"], 0);
  EXPECT_EQ(actor["falling"], 0);
  ASSERT_EQ(actor["animations"].size(), 6u);
  for (const json& animation : actor["animations"]) {
    EXPECT_EQ(animation["frame"], 0);
    EXPECT_EQ(animation["left"], bounds[0]);
    EXPECT_EQ(animation["top"], bounds[1]);
    EXPECT_EQ(animation["right"], bounds[2]);
    EXPECT_EQ(animation["bottom"], bounds[3]);
  }
}

using LevelFiles = Scenario;

TEST_F(LevelFiles, VersionOneLevelLoadsWithTheReadersReplacements) {
  Bytes file;
  put32(file, 1);
  put32(file, 2);
  put32(file, 1);
  // Words whose high halves must be dropped: x = -32 stays, y = 513 is out of range.
  putOldBlock(file, 100, 200, 0x00100003u, 5, 6, rectangleSprite(4, 2, 27, 29));
  putOldBlock(file, 0xABCD0000u | 0xFFE0u, 513, Pushable, 0, 0, rectangleSprite(31, 0, 31, 0));
  putOldActor(file,
              {300, 400, 0x107, 0x10064, 33, 44, 0x1FF, 2, 3, 4, 3, 55, 1, 2, 6},
              {{{70, 2}, {1, 3}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}}, rectangleSprite(11, 28, 20, 31));
  ASSERT_EQ(file.size(), 12u + 2 * 4136 + 1573092);
  writeBytes(level("1.bin"), file);

  const Outcome result = play("state state.json\n");
  EXPECT_EQ(result.out, "");
  const json& s = result.state;
  EXPECT_EQ(s["fileVersion"], 1);
  EXPECT_EQ(s["blockCount"], 2);
  EXPECT_EQ(s["actorCount"], 1);
  EXPECT_EQ(s["goalMode"], 1);
  EXPECT_EQ(s["topDownMode"], 0);
  EXPECT_EQ(s["menuShown"], 0);
  ASSERT_EQ(s["blocks"].size(), 2u);
  expectBlock(s["blocks"][0], 100, 200, 0x00100003u, {4, 2, 27, 29});
  EXPECT_EQ(s["blocks"][0]["targetX"], 5);
  EXPECT_EQ(s["blocks"][0]["targetY"], 6);
  expectBlock(s["blocks"][1], -32, 0, Pushable, {31, 0, 31, 0});

  ASSERT_EQ(s["actors"].size(), 1u);
  const json& player = s["actors"][0];
  EXPECT_EQ(player["kind"], Player);
  EXPECT_EQ(player["x"], 300);
  EXPECT_EQ(player["y"], 400);
  EXPECT_EQ(player["health"], 100);
  EXPECT_EQ(player["bombs"], 255);
  EXPECT_EQ(player["bombs2"], 2);
  EXPECT_EQ(player["bombs3"], 3);
  EXPECT_EQ(player["patrons"], 4);
  EXPECT_EQ(player["animPeriod"], 2);
  EXPECT_EQ(player["stepLatch"], 6);
  expectLoadedActor(player, {11, 28, 20, 31});
  // Animation 0's range is repaired (70 -> 63, then 2 -> 63); the others are kept.
  EXPECT_EQ(player["animations"][0]["firstFrame"], 63);
  EXPECT_EQ(player["animations"][0]["lastFrame"], 63);
  EXPECT_EQ(player["animations"][1]["firstFrame"], 1);
  EXPECT_EQ(player["animations"][1]["lastFrame"], 3);
}

TEST_F(LevelFiles, VersionTwoLevelLoadsWithTheReadersReplacements) {
  auto world = newWorld();
  Block& ladder = addBlock(*world, 64, -32, Ladder, rectangleSprite(5, 9, 5, 9));
  ladder.left = ladder.top = ladder.right = ladder.bottom = 9;
  ladder.falling = 1;
  addBlock(*world, 673, 100, 0);
  Actor& player = addActor(*world, TopDownPlayer, 200, 300, 100, rectangleSprite(0, 0, 31, 31));
  player.exitsSeen = 33;
  player.dyingTicks = 44;
  player.anim = 3;
  player.animCountdown = 55;
  player.falling = 1;
  player.patrons = 9;
  for (Animation& animation : player.animations) animation.frame = 7, animation.left = 9;
  player.animations[2].lastFrame = 2;
  player.animations[2].frames[1].assign(fullSprite());
  Actor& monster = addActor(*world, Monster, 10, 513, 50, rectangleSprite(3, 0, 28, 31));
  monster.stepLatch = 1;
  writeNativeLevel(1, *world);
  EXPECT_EQ(fs::file_size(level("1.bin")), 12u + 2 * 4116 + 2 * 64 + (6 + 2 + 6) * 4096);

  const Outcome result = play("state state.json\n");
  const json& s = result.state;
  EXPECT_EQ(s["fileVersion"], 2);
  EXPECT_EQ(s["topDownMode"], 1);
  EXPECT_EQ(s["goalMode"], 0);
  ASSERT_EQ(s["blocks"].size(), 2u);
  expectBlock(s["blocks"][0], 64, -32, Ladder, {5, 9, 5, 9});
  expectBlock(s["blocks"][1], 0, 100, 0, {0, 0, 31, 31});
  ASSERT_EQ(s["actors"].size(), 2u);
  EXPECT_EQ(s["actors"][0]["kind"], Player);
  EXPECT_EQ(s["actors"][0]["patrons"], 9);
  EXPECT_EQ(s["actors"][0]["animations"][2]["lastFrame"], 2);
  expectLoadedActor(s["actors"][0], {0, 0, 31, 31});
  EXPECT_EQ(s["actors"][1]["kind"], Monster);
  EXPECT_EQ(s["actors"][1]["x"], 10);
  EXPECT_EQ(s["actors"][1]["y"], 0);
  EXPECT_EQ(s["actors"][1]["health"], 50);
  EXPECT_EQ(s["actors"][1]["stepLatch"], 1);
  expectLoadedActor(s["actors"][1], {3, 0, 28, 31});
}

}  // namespace
}  // namespace zandrix::scenarios
