// Removal of records from the world tables. Removal keeps the order of the
// remaining records, because every scan's first match decides. Contents are
// moved, not copied: pictures are owned pointers, so a move costs nothing
// whatever the frames hold.
#include <utility>

#include "game/world/world.h"

namespace zandrix {

// An index outside the records in play removes nothing: clearing the last
// record for it would silently drop a block that nobody asked to remove.
void removeBlock(World& world, int i) {
  if (i < 0 || i >= MaxBlocks || world.blockCount < 1 || i >= world.blockCount) return;
  const int last = world.blockCount - 1;
  for (int k = i; k < last; ++k) world.block(k) = std::move(world.block(k + 1));
  world.block(last) = Block{};
  world.blockCount = last;
}

void removeActor(World& world, int i) {
  if (i < 0 || i >= MaxActors || world.actorCount < 1 || i >= world.actorCount) return;
  if (world.bombActor >= 0 && world.bombActor > i) {
    --world.bombActor;
  } else if (world.bombActor == i) {
    // The bomb itself is gone: no index may go on naming whatever moves into its place.
    world.bombActor = -1;
  }
  const int last = world.actorCount - 1;
  for (int k = i; k < last; ++k) world.actor(k) = std::move(world.actor(k + 1));
  world.actor(last) = Actor{};
  world.actorCount = last;
}

}  // namespace zandrix
