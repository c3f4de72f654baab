// The fast composition of the sprite world and of the menu preview against
// the plain one, picture after picture, on random worlds: overlapping and
// transparent pictures, empty ones, pictures shared by many records, actors
// over blocks in every animation, pictures across every edge of the play area
// and of the surface. Every pixel must agree.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/render/sprite_layer.h"
#include "tests/render/fixtures.h"

namespace zandrix {
namespace {

struct Dice {
  Random random;
  explicit Dice(uint32_t seed) { random.seed(seed); }
  // 0..n-1
  int below(int n) { return n <= 0 ? 0 : (random.draw() * 32768 + random.draw()) % n; }
  int between(int low, int high) { return low + below(high - low + 1); }
  bool chance(int percent) { return below(100) < percent; }
};

uint32_t randomColour(Dice& dice) {
  return testing::spritePixel(dice.below(256), dice.below(256), dice.below(256));
}

// Solid, with holes, in stripes, a few pixels, a transparent pixel with a
// colour, or nothing at all.
Picture randomPicture(Dice& dice) {
  const uint32_t colour = randomColour(dice);
  switch (dice.below(7)) {
    case 0:
      return testing::solidPicture(colour);
    case 1: {
      const int c1 = dice.below(32), c2 = dice.between(c1, 31);
      const int r1 = dice.below(32), r2 = dice.between(r1, 31);
      return testing::paintedPicture(colour, [=](int c, int r) { return c >= c1 && c <= c2 && r >= r1 && r <= r2; });
    }
    case 2: {
      const int period = dice.between(2, 5);
      return testing::paintedPicture(colour, [=](int c, int r) { return (c + r) % period != 0; });
    }
    case 3: {
      Picture picture;
      for (int k = dice.below(40); k > 0; --k) picture.setPixel(dice.below(32), dice.below(32), randomColour(dice));
      return picture;
    }
    case 4: {
      // Colour bits without the opaque byte: transparent, yet stored.
      Picture picture = testing::solidPicture(colour);
      for (int k = 0; k < 200; ++k) picture.setPixel(dice.below(32), dice.below(32), colour & 0x00FFFFFFu);
      return picture;
    }
    case 5:
      return Picture{};
    default: {
      Picture picture;
      for (int c = 0; c < 32; ++c) {
        for (int r = 0; r < 32; ++r) {
          if (dice.chance(60)) picture.setPixel(c, r, randomColour(dice));
        }
      }
      return picture;
    }
  }
}

struct WorldKind {
  const char* name;
  int blocks;
  int actors;
  int left, top, right, bottom;  // where pictures may lie
  int cell;                      // > 0: blocks on a grid of this pitch, overlapping when < 32
};

// A world of the kind: a few pictures shared by many records, the others
// each their own; some table entries missing.
std::unique_ptr<World> randomWorld(const WorldKind& kind, Dice& dice) {
  auto world = testing::emptyWorld();
  std::vector<Picture> shared;
  for (int k = 0; k < 4; ++k) shared.push_back(randomPicture(dice));
  auto pictureFor = [&] { return dice.chance(40) ? shared[static_cast<size_t>(dice.below(4))] : randomPicture(dice); };
  const int blocks = dice.between(0, kind.blocks);
  for (int i = 0; i < blocks; ++i) {
    int x = dice.between(kind.left, kind.right);
    int y = dice.between(kind.top, kind.bottom);
    if (kind.cell > 0) {
      x = kind.left + (i % 32) * kind.cell;
      y = kind.top + (i / 32) * kind.cell;
    }
    testing::addBlock(*world, x, y, pictureFor());
  }
  const int actors = dice.between(0, kind.actors);
  for (int i = 0; i < actors; ++i) {
    Actor& actor = testing::addActor(*world, dice.between(kind.left, kind.right), dice.between(kind.top, kind.bottom),
                                     static_cast<uint8_t>(dice.chance(20) ? Player : Monster), pictureFor());
    actor.anim = static_cast<uint8_t>(dice.below(8));
    actor.falling = static_cast<uint8_t>(dice.chance(20) ? 1 : 0);
    for (Animation& animation : actor.animations) {
      animation.frame = static_cast<uint8_t>(dice.chance(90) ? dice.below(3) : dice.below(256));
      for (int f = 0; f < 3; ++f) animation.frames[static_cast<size_t>(f)] = pictureFor();
    }
  }
  for (int k = dice.below(3); k > 0 && world->blockCount > 0; --k) {
    world->blocks[static_cast<size_t>(dice.below(world->blockCount))].reset();
  }
  for (int k = dice.below(2); k > 0 && world->actorCount > 0; --k) {
    world->actors[static_cast<size_t>(dice.below(world->actorCount))].reset();
  }
  return world;
}

// Random pixels, so that whatever a composition leaves alone shows.
platform::Surface noiseSurface(int width, int height, Dice& dice) {
  platform::Surface surface(width, height);
  for (platform::Colour& pixel : surface.pixels()) {
    pixel = static_cast<platform::Colour>(dice.below(1 << 24));
  }
  return surface;
}

// The first pixel at which the two surfaces differ, or "" when none does.
std::string firstDifference(const platform::Surface& plain, const platform::Surface& fast) {
  for (int y = 0; y < plain.height(); ++y) {
    for (int x = 0; x < plain.width(); ++x) {
      if (plain.pixel(x, y) != fast.pixel(x, y)) {
        return "(" + std::to_string(x) + ", " + std::to_string(y) + "): plain " +
               std::to_string(plain.pixel(x, y)) + ", fast " + std::to_string(fast.pixel(x, y));
      }
    }
  }
  return "";
}

const WorldKind kinds[] = {
    {"scattered over the play area", 60, 12, 0, 0, 608, 448, 0},
    {"across every edge", 80, 20, -40, -40, 690, 570, 0},
    {"far outside", 20, 4, -20000, -20000, 20000, 20000, 0},
    {"piled up", 150, 30, 200, 150, 260, 200, 0},
    {"dense grid, overlapping", 1024, 128, 0, 96, 640, 480, 12},
    {"grid of bricks, touching", 600, 20, 0, 0, 640, 480, 32},
    {"grid of bricks, gaps", 300, 10, -5, -7, 640, 480, 34},
};

constexpr int WorldsPerKind = 40;

struct SurfaceSize {
  int width;
  int height;
};
// The back buffer, and smaller surfaces that cut the play area.
const SurfaceSize sizes[] = {{650, 530}, {300, 200}, {640, 480}};

TEST(FastComposition, DrawsTheSpriteWorldAsThePlainOneDoes) {
  for (const WorldKind& kind : kinds) {
    for (int seed = 1; seed <= WorldsPerKind; ++seed) {
      Dice dice(static_cast<uint32_t>(seed * 7919 + kind.blocks));
      auto world = randomWorld(kind, dice);
      const SurfaceSize size = sizes[static_cast<size_t>(seed) % std::size(sizes)];
      platform::Surface plain = noiseSurface(size.width, size.height, dice);
      platform::Surface fast = plain;
      const PlayerCount plainPlayers = drawSpriteLayerPlainly(plain, *world, 0xBEBEBE);
      const PlayerCount fastPlayers = drawSpriteLayer(fast, *world, 0xBEBEBE);
      SCOPED_TRACE(std::string(kind.name) + ", world " + std::to_string(seed));
      EXPECT_EQ(firstDifference(plain, fast), "");
      EXPECT_EQ(plainPlayers.count, fastPlayers.count);
      EXPECT_EQ(plainPlayers.first, fastPlayers.first);
    }
  }
}

TEST(FastComposition, DrawsTheMenuPreviewAsThePlainOneDoes) {
  for (const WorldKind& kind : kinds) {
    for (int seed = 1; seed <= WorldsPerKind / 2; ++seed) {
      Dice dice(static_cast<uint32_t>(seed * 104729 + kind.actors));
      auto world = randomWorld(kind, dice);
      const SurfaceSize size = sizes[static_cast<size_t>(seed) % std::size(sizes)];
      platform::Surface plain = noiseSurface(size.width, size.height, dice);
      platform::Surface fast = plain;
      drawPreviewSpritesPlainly(plain, *world);
      drawPreviewSprites(fast, *world);
      SCOPED_TRACE(std::string(kind.name) + ", world " + std::to_string(seed));
      EXPECT_EQ(firstDifference(plain, fast), "");
    }
  }
}

// A second frame over the first: nothing the first frame covered may hide
// anything from the second.
TEST(FastComposition, KeepsNothingFromTheFrameBefore) {
  Dice dice(99);
  auto first = randomWorld(kinds[4], dice);
  auto second = randomWorld(kinds[0], dice);
  platform::Surface plain(650, 530, 0xBEBEBE);
  platform::Surface fast = plain;
  drawSpriteLayer(fast, *first, 0x123456);
  fast.fill(0xBEBEBE);
  drawSpriteLayer(fast, *second, 0xBEBEBE);
  drawSpriteLayerPlainly(plain, *second, 0xBEBEBE);
  EXPECT_EQ(firstDifference(plain, fast), "");
}

}  // namespace
}  // namespace zandrix
