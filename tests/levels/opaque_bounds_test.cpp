/*
 * Runs computeOpaqueBounds on small worlds built in memory and checks the box it stores in blocks
 * and actor animations. A pixel list becomes a Picture, the Picture goes into a block or an
 * animation frame, and the bounds are read back after the call. A pixel counts as opaque when its
 * top byte is not zero, whatever its colour.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "game/levels/levels.h"

namespace zandrix {
namespace {

struct Pixel {
  int column, row;
  uint32_t value;
};

Picture pictureOf(const std::vector<Pixel>& pixels) {
  Picture picture;
  for (const Pixel& p : pixels) picture.setPixel(p.column, p.row, p.value);
  return picture;
}

// Both corners are inclusive, so filledRect(11, 28, 20, 31, v) yields 10 * 4 = 40 pixels.
std::vector<Pixel> filledRect(int c0, int r0, int c1, int r1, uint32_t value) {
  std::vector<Pixel> pixels;
  for (int c = c0; c <= c1; ++c) {
    for (int r = r0; r <= r1; ++r) pixels.push_back({c, r, value});
  }
  return pixels;
}

TEST(OpaqueBounds, SmallestRectangleOfTheOpaquePixels) {
  struct Case {
    const char* name;
    std::vector<Pixel> pixels;
    std::array<int, 4> bounds;  // left, top, right, bottom
  };
  // In the two corners row, left 2 and bottom 30 come from one pixel, top 1 and right 29 from the
  // other, so each side must be found on its own.
  const Case cases[] = {
      {"fully opaque", filledRect(0, 0, 31, 31, 0xFF123456u), {0, 0, 31, 31}},
      {"single pixel", {{5, 9, 0xFF000000u}}, {5, 9, 5, 9}},
      {"top right corner", {{31, 0, 0x01000000u}}, {31, 0, 31, 0}},
      {"two corners", {{2, 30, 0xFF000000u}, {29, 1, 0xFF000000u}}, {2, 1, 29, 30}},
      {"black with mark 1 is opaque", {{4, 4, 0x01000000u}}, {4, 4, 4, 4}},
      {"white with mark 0 is not", {{4, 4, 0x00FFFFFFu}, {8, 20, 0x80000000u}}, {8, 20, 8, 20}},
      // No opaque pixel: left and top run out at 32; right and bottom are 0.
      {"transparent colours only", filledRect(0, 0, 31, 31, 0x00FFFFFFu), {32, 32, 0, 0}},
      {"nothing stored", {}, {32, 32, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    world.blockCount = 1;
    world.blocks[0] = std::make_unique<Block>();
    world.block(0).image = pictureOf(c.pixels);
    computeOpaqueBounds(world);
    const Block& b = world.block(0);
    EXPECT_EQ((std::array<int, 4>{b.left, b.top, b.right, b.bottom}), c.bounds);
  }
}

TEST(OpaqueBounds, AnActorTakesFrameZeroOfItsFirstAnimationForAllSix) {
  World world;
  world.actorCount = 1;
  world.actors[0] = std::make_unique<Actor>();
  Actor& actor = world.actor(0);
  actor.animations[0].frames[0] = pictureOf(filledRect(11, 28, 20, 31, 0xFF00FF00u));
  // Frame 3 is filled completely, so following firstFrame would give 0, 0, 31, 31 instead of 11,
  // 28, 20, 31.
  actor.animations[0].firstFrame = 3;
  actor.animations[0].frames[3] = pictureOf(filledRect(0, 0, 31, 31, 0xFF00FF00u));
  actor.animations[4].frames[0] = pictureOf(filledRect(0, 0, 31, 31, 0xFF00FF00u));
  // Entries at and beyond the count are not looked at.
  world.actors[1] = std::make_unique<Actor>();
  // No scan yields 77, as results lie between 0 and 32, so a write to this record would show.
  world.actor(1).animations[0].left = 77;
  computeOpaqueBounds(world);
  for (const Animation& a : actor.animations) {
    EXPECT_EQ((std::array<int, 4>{a.left, a.top, a.right, a.bottom}),
              (std::array<int, 4>{11, 28, 20, 31}));
  }
  EXPECT_EQ(world.actor(1).animations[0].left, 77);
}

}  // namespace
}  // namespace zandrix
