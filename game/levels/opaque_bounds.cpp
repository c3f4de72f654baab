// The solid rectangle of every record comes from the opaque pixels of its picture.
#include <algorithm>

#include "game/levels/levels.h"

namespace zandrix {

namespace {

struct OpaqueBounds {
  uint8_t left = 32;
  uint8_t top = 32;
  uint8_t right = 0;
  uint8_t bottom = 0;
};

bool columnHasOpaque(const Picture& picture, int column) {
  for (int row = 0; row < 32; ++row) {
    if (isOpaque(picture.pixel(column, row))) return true;
  }
  return false;
}

bool rowHasOpaque(const Picture& picture, int row) {
  for (int column = 0; column < 32; ++column) {
    if (isOpaque(picture.pixel(column, row))) return true;
  }
  return false;
}

// A picture without any opaque pixel gets left 32, top 32, right 0, bottom 0.
// Its solid rectangle x + 32 .. x + 0 is then inverted by 33 pixels, wider than
// any real rectangle (at most 32), so no span-overlap test of the sprite world
// ever finds it: an invisible block or actor neither stops, carries nor touches
// anything, as befits a picture with nothing in it. (Right and bottom of 31
// would instead leave a one-pixel seam along x + 31 / x + 32 that collides.)
OpaqueBounds opaqueBoundsOf(const Picture& picture) {
  OpaqueBounds bounds;
  if (picture.empty()) return bounds;
  int left = 0;
  while (left < 32 && !columnHasOpaque(picture, left)) ++left;
  if (left == 32) return bounds;
  int top = 0;
  while (top < 32 && !rowHasOpaque(picture, top)) ++top;
  int right = 31;
  while (!columnHasOpaque(picture, right)) --right;
  int bottom = 31;
  while (!rowHasOpaque(picture, bottom)) --bottom;
  return OpaqueBounds{static_cast<uint8_t>(left), static_cast<uint8_t>(top),
                      static_cast<uint8_t>(right), static_cast<uint8_t>(bottom)};
}

template <typename Record>
void storeBounds(Record& record, const OpaqueBounds& bounds) {
  record.left = bounds.left;
  record.top = bounds.top;
  record.right = bounds.right;
  record.bottom = bounds.bottom;
}

}  // namespace

std::array<uint8_t, 4> opaqueBoundsOfPicture(const Picture& picture) {
  const OpaqueBounds bounds = opaqueBoundsOf(picture);
  return {bounds.left, bounds.top, bounds.right, bounds.bottom};
}

// An actor keeps one solid rectangle whatever it shows: that of frame 0 of
// its first animation.
void computeOpaqueBounds(World& world) {
  int blocks = std::clamp(world.blockCount, 0, MaxBlocks);
  for (int i = 0; i < blocks; ++i) {
    if (!world.blocks[static_cast<size_t>(i)]) continue;
    Block& block = world.block(i);
    storeBounds(block, opaqueBoundsOf(block.image));
  }
  int actors = std::clamp(world.actorCount, 0, MaxActors);
  for (int i = 0; i < actors; ++i) {
    if (!world.actors[static_cast<size_t>(i)]) continue;
    Actor& actor = world.actor(i);
    OpaqueBounds bounds = opaqueBoundsOf(actor.animations[0].frames[0]);
    for (Animation& animation : actor.animations) storeBounds(animation, bounds);
  }
}

}  // namespace zandrix
