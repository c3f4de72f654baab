/*
 * Checks that sharePictures makes equal pictures use one pixel store, across blocks and actor
 * frames alike, and that writing to one of them later leaves the others unchanged. Each test fills
 * a World by hand, calls sharePictures once and then compares pixels and sharing.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game/levels/levels.h"
#include "game/world/world.h"

namespace zandrix {
namespace {

Picture filled(uint32_t pixel) {
  Sprite32 pixels;
  pixels.fill(pixel);
  Picture picture;
  picture.assign(pixels);
  return picture;
}

// The old blockCount is the new block's index, so blocks get numbers 0, 1, 2 in call order. The
// count is not checked against the table size.
void addBlock(World& world, Picture image) {
  auto block = std::make_unique<Block>();
  block->image = std::move(image);
  world.blocks[static_cast<size_t>(world.blockCount++)] = std::move(block);
}

TEST(SharedPictures, IdenticalPicturesOfBlocksAndActorsAreStoredOnce) {
  World world;
  addBlock(world, filled(0xFF112233u));
  addBlock(world, filled(0xFF445566u));
  addBlock(world, filled(0xFF112233u));
  addBlock(world, Picture{});
  auto actor = std::make_unique<Actor>();
  actor->animations[2].frames[5] = filled(0xFF445566u);
  actor->animations[0].frames[0] = filled(0xFF778899u);
  world.actors[0] = std::move(actor);
  world.actorCount = 1;

  sharePictures(world);

  EXPECT_TRUE(world.block(0).image.sharesPixelsWith(world.block(2).image));
  EXPECT_TRUE(world.block(1).image.sharesPixelsWith(world.actor(0).animations[2].frames[5]));
  EXPECT_FALSE(world.block(0).image.sharesPixelsWith(world.block(1).image));
  EXPECT_TRUE(world.block(3).image.empty());
  EXPECT_EQ(world.block(2).image.pixel(7, 9), 0xFF112233u);
  EXPECT_EQ(world.actor(0).animations[0].frames[0].pixel(0, 0), 0xFF778899u);
}

TEST(SharedPictures, ChangingASharedPictureLeavesTheOthersAsTheyWere) {
  World world;
  addBlock(world, filled(0xFF112233u));
  addBlock(world, filled(0xFF112233u));
  sharePictures(world);
  // Without real sharing here, the checks after the write would pass without testing anything.
  ASSERT_TRUE(world.block(0).image.sharesPixelsWith(world.block(1).image));

  world.block(1).image.setPixel(3, 4, 0x00000000u);

  EXPECT_FALSE(world.block(0).image.sharesPixelsWith(world.block(1).image));
  EXPECT_EQ(world.block(0).image.pixel(3, 4), 0xFF112233u);
  EXPECT_EQ(world.block(0).image.opaqueColumns(4), 0xFFFFFFFFu);
  EXPECT_EQ(world.block(1).image.pixel(3, 4), 0u);
  // Bit 3 stands for column 3: 0xFFFFFFFF without 0x8 is 0xFFFFFFF7.
  EXPECT_EQ(world.block(1).image.opaqueColumns(4), 0xFFFFFFF7u);
  // Drawn pixels lie row by row, 32 to a row, so column 3 of row 4 is entry 131.
  EXPECT_EQ(world.block(1).image.drawRows()->at(4 * 32 + 3), Picture::TransparentDrawn);
}

// Counts beyond the tables and missing records are passed over.
TEST(SharedPictures, PassesOverMissingRecordsAndCountsBeyondTheTables) {
  World world;
  addBlock(world, filled(0xFF112233u));
  // Only slot 0 was given a block, so this count leads through empty slots as well as past the
  // table's end.
  world.blockCount = MaxBlocks + 5;
  world.actorCount = -3;
  sharePictures(world);
  EXPECT_EQ(world.block(0).image.pixel(0, 0), 0xFF112233u);
}

}  // namespace
}  // namespace zandrix
