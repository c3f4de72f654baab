// Small worlds and pictures built in code for the renderer's tests.
#pragma once

#include <functional>
#include <memory>

#include "game/render/render.h"
#include "game/world/world.h"
#include "tests/support/fake_platform.h"

namespace zandrix::testing {

// An opaque Sprite32 pixel: red in the low byte.
constexpr uint32_t spritePixel(int red, int green, int blue) {
  return 0xFF000000u | static_cast<uint32_t>(red) | (static_cast<uint32_t>(green) << 8) |
         (static_cast<uint32_t>(blue) << 16);
}

// A picture with `pixel` wherever the test says (column, row) is inside.
inline Picture paintedPicture(uint32_t pixel, const std::function<bool(int, int)>& inside) {
  Picture picture;
  for (int c = 0; c < 32; ++c) {
    for (int r = 0; r < 32; ++r) {
      if (inside(c, r)) picture.setPixel(c, r, pixel);
    }
  }
  return picture;
}

inline Picture solidPicture(uint32_t pixel) {
  return paintedPicture(pixel, [](int, int) { return true; });
}

// The empty world of a failed load: counts 0, a zero record at index 0.
inline std::unique_ptr<World> emptyWorld() {
  auto world = std::make_unique<World>();
  world->setUpEmptyWorld();
  return world;
}

inline Block& addBlock(World& world, int x, int y, Picture image) {
  auto& slot = world.blocks[static_cast<size_t>(world.blockCount)];
  if (!slot) slot = std::make_unique<Block>();
  slot->x = static_cast<int16_t>(x);
  slot->y = static_cast<int16_t>(y);
  slot->image = std::move(image);
  ++world.blockCount;
  return *slot;
}

// An actor showing `idle` in animation 0 (frame 0).
inline Actor& addActor(World& world, int x, int y, uint8_t kind, Picture idle) {
  auto& slot = world.actors[static_cast<size_t>(world.actorCount)];
  if (!slot) slot = std::make_unique<Actor>();
  slot->x = static_cast<int16_t>(x);
  slot->y = static_cast<int16_t>(y);
  slot->kind = kind;
  slot->animations[0].frames[0] = std::move(idle);
  ++world.actorCount;
  return *slot;
}

}  // namespace zandrix::testing
