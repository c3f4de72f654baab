// Gravity, the frame step and block contact: the passive physics of the
// sprite world. Everything moves by exactly one pixel per tick.
#include <algorithm>

#include "game/sprite/block_index.h"
#include "game/sprite/sprite_local.h"

namespace zandrix {
namespace {

// Blocks and actors rest with their bottom edge on row 478 at the lowest.
bool atFloor(int32_t rowBelow) { return rowBelow >= PlayHeight - 1; }

bool blockSupportsBlock(const Block& support, const Rect& falling, int32_t rowBelow) {
  Rect s = solidRect(support);
  // A loose block stops inside a ladder.
  if (support.has(Ladder) && cornerTouch(falling, s)) return true;
  return spanOverlap(falling.l, falling.r, s.l, s.r) && s.t == rowBelow && !support.has(BlockPass);
}

bool blockSupportsActor(const Block& support, const Rect& actor, int32_t rowBelow) {
  Rect s = solidRect(support);
  if (support.has(Ladder) && cornerTouch(actor, s)) return true;
  return spanOverlap(actor.l, actor.r, s.l, s.r) && s.t == rowBelow &&
         (!support.has(ActorPass) || support.has(Ladder));
}

// Any kind of actor carries what stands on its head.
bool actorSupports(const Actor& support, const Rect& above, int32_t rowBelow) {
  Rect s = solidRect(support);
  return spanOverlap(above.l, above.r, s.l, s.r) && s.t == rowBelow;
}

bool neverFalls(const World& world, const Actor& actor) {
  switch (actor.kind) {
    case Monster:
      return world.cheats.monstersNoGravity != 0 || !sideView(world);
    case Player:
      return world.cheats.playerNoGravity != 0 || !sideView(world);
    case PlayerShot:
    case MonsterShot:
      return true;
    default:
      return false;  // placed bombs and passive objects fall in every mode
  }
}

bool goalSquare(const World& world, const Block& block) {
  return world.goalMode != 0 && block.has(ActorPass) && block.has(BlockPass);
}

// Frames beyond the 64 an animation holds are never shown: a loop whose
// limits lie past them restarts at the last stored frame at the latest.
void advanceFrame(Animation& animation) {
  uint8_t next = static_cast<uint8_t>(animation.frame + 1);
  if (next > animation.lastFrame || next > LastFrameIndex) {
    next = std::min<uint8_t>(animation.firstFrame, LastFrameIndex);
  }
  animation.frame = next;
}

// The box a fall test looks in: the falling rectangle in either order of its
// edges and the row below it.
Rect fallReach(const Rect& r) {
  return {std::min(r.l, r.r), std::min(r.t, r.b), std::max(r.l, r.r), std::max(r.t, r.b) + 1};
}

bool actorCarries(const World& world, const Rect& r, int32_t rowBelow, int except) {
  for (int k = 0; k < world.actorCount; ++k) {
    if (k != except && actorSupports(world.actor(k), r, rowBelow)) return true;
  }
  return false;
}

// A block that fell in the last tick and stands still in this one has landed.
void noteLanding(World& world, const Block& block, bool wasFalling) {
  if (wasFalling && block.falling == 0) noteEvent(world.events, EventKind::BlockLanded, block.x, block.y);
}

bool blockFalls(World& world, int i) {
  const Block& block = world.block(i);
  if (!block.has(Loose)) return false;
  Rect r = solidRect(block);
  int32_t rowBelow = r.b + 1;
  if (atFloor(rowBelow)) return false;
  const bool blocked = blockIndex(world).anyNear(fallReach(r), [&](int k) {
    return k != i && blockSupportsBlock(world.block(k), r, rowBelow);
  });
  return !blocked && !actorCarries(world, r, rowBelow, -1);
}

}  // namespace

void blockFallStep(World& world, int i) {
  Block& block = world.block(i);
  const bool wasFalling = block.falling != 0;
  block.falling = 0;
  if (blockFalls(world, i)) {
    block.falling = 1;
    ++block.y;
    blockMoved(world, i);
  }
  noteLanding(world, block, wasFalling);
}

// Whether blocks or actors hold it up is asked in the order that finds most
// support soonest; either answer stops the fall.
void actorFallStep(World& world, int i) {
  Actor& actor = world.actor(i);
  actor.falling = 0;
  if (neverFalls(world, actor)) return;
  Rect r = solidRect(actor);
  int32_t rowBelow = r.b + 1;
  if (atFloor(rowBelow)) return;
  const bool onBlock = blockIndex(world).anyNear(fallReach(r), [&](int k) {
    return blockSupportsActor(world.block(k), r, rowBelow);
  });
  if (onBlock || actorCarries(world, r, rowBelow, i)) return;
  actor.falling = 1;
  ++actor.y;
}

// All six animations step together, whichever one is shown.
void frameStep(World& world, int i) {
  Actor& actor = world.actor(i);
  if (actor.animCountdown <= 0) {
    actor.animCountdown = actor.animPeriod != 0 ? actor.animPeriod : 3;
    for (Animation& animation : actor.animations) advanceFrame(animation);
  }
  --actor.animCountdown;
}

// A block that moved down this tick is neither dissolved nor counted. Only a
// dissolvable block or a goal square can be acted on, and only by a dissolver
// or a pushable block beside it.
bool blockContactStep(World& world, int i) {
  const Block& block = world.block(i);
  if (block.falling == 1) return false;
  const bool goal = goalSquare(world, block);
  if (goal) ++world.goalCount;
  const bool dissolvable = block.has(Dissolvable);
  if (!goal && !dissolvable) return false;
  const uint32_t actors = (dissolvable ? Dissolver : 0u) | (goal ? Pushable : 0u);
  const Rect r = solidRect(block);
  const Rect corners{std::min(r.l, r.r), std::min(r.t, r.b), std::max(r.l, r.r), std::max(r.t, r.b)};
  for (int k : blockIndex(world).near(corners)) {
    if (k == i) continue;
    const Block& other = world.block(k);
    if (!(other.flags & actors) || !cornerTouch(r, grown(solidRect(other), 1))) continue;
    if (other.has(Dissolver) && dissolvable) {
      noteEvent(world.events, EventKind::BlockDissolved, block.x, block.y);
      removeBlock(world, i);
      return true;
    }
    // A box beside two goal squares counts once.
    if (goal && other.has(Pushable) && world.boxOnGoal[static_cast<size_t>(k)] == 0) {
      world.boxOnGoal[static_cast<size_t>(k)] = 1;
      ++world.boxesOnGoals;
    }
  }
  return false;
}

}  // namespace zandrix
