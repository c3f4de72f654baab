// The control step and the player's moves: walking, climbing, moving freely
// up and down in the top-down variants, and pushing blocks.
#include "game/sprite/block_index.h"
#include "game/sprite/sprite_local.h"

namespace zandrix {
namespace {

constexpr int NoBlock = -1;

bool obstacleForPlayer(const Block& block) { return !block.has(ActorPass); }

// A block that stops a pushed block; BlockPass lets it through unless it
// teleports or ends the level.
bool stopsPushedBlock(const Block& block) {
  return !block.has(BlockPass) || block.has(Teleport) || block.has(Exit);
}

bool freeMovement(const World& world) { return !sideView(world); }

void stepLeft(Actor& player) {
  player.anim = 1;
  --player.x;
}
void stepRight(Actor& player) {
  player.anim = 2;
  ++player.x;
}
void stepUp(Actor& player) {
  player.anim = 3;
  --player.y;
}
void stepDown(Actor& player) {
  player.anim = 4;
  ++player.y;
}

// The first obstacle standing in the column `column` beside the player, with
// the player's rows overlapping its rows. `leftSide` picks the block's edge
// that faces the player.
int sideObstacle(const World& world, const Rect& player, int32_t column, bool leftSide) {
  for (int k = 0; k < world.blockCount; ++k) {
    const Block& block = world.block(k);
    if (!obstacleForPlayer(block)) continue;
    Rect r = solidRect(block);
    int32_t facing = leftSide ? r.r + 1 : r.l;
    if (facing == column && spanOverlap(player.t, player.b, r.t, r.b)) return k;
  }
  return NoBlock;
}

// The first non-ladder obstacle that `moved` (the player's rectangle shifted
// by one row) corner-touches.
int verticalObstacle(const World& world, const Rect& moved) {
  for (int k = 0; k < world.blockCount; ++k) {
    const Block& block = world.block(k);
    if (block.has(Ladder) || !obstacleForPlayer(block)) continue;
    if (cornerTouch(moved, solidRect(block))) return k;
  }
  return NoBlock;
}

bool columnsWithin(const Rect& player, const Rect& ladder) {
  return (player.l >= ladder.l && player.l <= ladder.r) ||
         (player.r >= ladder.l && player.r <= ladder.r);
}

// Side view: the first ladder that either ends in the row beyond the player
// (seen from the direction of travel) or has a player corner inside decides.
bool ladderPermits(const World& world, const Rect& player, bool up) {
  for (int k = 0; k < world.blockCount; ++k) {
    const Block& block = world.block(k);
    if (!block.has(Ladder)) continue;
    Rect ladder = solidRect(block);
    bool endsBeside = up ? player.t == ladder.b + 1 : ladder.t == player.b + 1;
    if (columnsWithin(player, ladder) && endsBeside) return true;
    if (cornerTouch(player, ladder)) return up ? player.t > 0 : player.b < PlayHeight - 1;
  }
  return false;
}

bool verticalPermission(const World& world, const Rect& player, bool up) {
  if (freeMovement(world)) return up ? player.t > 0 : player.b < PlayHeight - 1;
  return ladderPermits(world, player, up);
}

// Shared by Walk left and Walk right: `direction` is -1 or +1.
void walkSideways(World& world, int i, int direction) {
  Actor& player = world.actor(i);
  Rect p = solidRect(player);
  int32_t column = direction < 0 ? p.l : p.r + 1;
  if (direction < 0 ? p.l <= 0 : column >= PlayWidth - 1) return;
  auto step = [&] { direction < 0 ? stepLeft(player) : stepRight(player); };

  int j = sideObstacle(world, p, column, direction < 0);
  if (j == NoBlock) {
    step();
    return;
  }
  Block& block = world.block(j);
  if (block.has(Pushable)) {
    block.x = static_cast<int16_t>(block.x + direction);
    if (horizontalPushTest(world, j)) {
      block.x = static_cast<int16_t>(block.x - direction);
    } else {
      step();
      blockMoved(world, j);
      noteEvent(world.events, EventKind::BlockPushed, block.x, block.y);
    }
  }
  // Passing through the obstacle with the cheat also follows a successful
  // push, so the pushing player gains two pixels in that tick.
  if (world.cheats.playerNoClip) step();
}

// Shared by Move up and Move down: `direction` is -1 (up) or +1 (down).
void moveVertically(World& world, int i, int direction) {
  Actor& player = world.actor(i);
  Rect p = solidRect(player);
  bool up = direction < 0;
  if (!verticalPermission(world, p, up)) return;
  auto step = [&] { up ? stepUp(player) : stepDown(player); };

  Rect moved{p.l, p.t + direction, p.r, p.b + direction};
  int j = verticalObstacle(world, moved);
  if (j != NoBlock && freeMovement(world) && world.block(j).has(Pushable)) {
    Block& block = world.block(j);
    block.y = static_cast<int16_t>(block.y + direction);
    if (verticalPushTest(world, j)) {
      block.y = static_cast<int16_t>(block.y - direction);
    } else {
      step();
      blockMoved(world, j);
      noteEvent(world.events, EventKind::BlockPushed, block.x, block.y);
    }
  }
  if (j == NoBlock || world.cheats.playerNoClip) step();
}

// One pixel push test; `horizontal` compares columns, otherwise rows.
bool pushBlocked(const World& world, int j, bool horizontal) {
  if (world.cheats.playerNoClip) return false;
  Rect r = solidRect(world.block(j));
  if (horizontal ? (r.l < 0 || r.r > PlayWidth - 1) : (r.t < 0 || r.b > PlayHeight - 1)) return true;
  for (int k = 0; k < world.blockCount; ++k) {
    if (k == j || !stopsPushedBlock(world.block(k))) continue;
    Rect o = solidRect(world.block(k));
    bool shareLine = horizontal ? (o.r == r.l || o.l == r.r) : (o.b == r.t || o.t == r.b);
    bool across = horizontal ? spanOverlap(r.t, r.b, o.t, o.b) : spanOverlap(r.l, r.r, o.l, o.r);
    if (shareLine && across) return true;
  }
  return false;
}

// The player's part of the control step; true when a detonation removed actors.
bool playerControl(World& world, int i) {
  contactCheck(world, i);
  if (world.actor(i).health == 0) {
    deathStep(world, i);
    return false;
  }
  world.actor(i).anim = 0;
  // Several held keys all act within the same tick, in this order.
  if (world.keys[keyLeft]) walkLeft(world, i);
  if (world.keys[keyRight]) walkRight(world, i);
  if (world.keys[keyUp]) moveUp(world, i);
  if (world.keys[keyDown]) moveDown(world, i);
  if (world.keys[keySpace] && bombKey(world, i)) return true;
  if (world.keys[keyEnter]) fireKey(world, i);
  return false;
}

}  // namespace

void walkLeft(World& world, int i) { walkSideways(world, i, -1); }
void walkRight(World& world, int i) { walkSideways(world, i, +1); }
void moveUp(World& world, int i) { moveVertically(world, i, -1); }
void moveDown(World& world, int i) { moveVertically(world, i, +1); }

bool horizontalPushTest(World& world, int j) { return pushBlocked(world, j, true); }
bool verticalPushTest(World& world, int j) { return pushBlocked(world, j, false); }

// A falling actor neither steers, nor places bombs, nor fires: Space or Enter
// held until it lands acts then.
bool controlStep(World& world, int i) {
  if (world.actor(i).falling == 1) return false;
  if (world.actor(i).kind == Player) return playerControl(world, i);
  switch (world.actor(i).kind) {
    case Monster:
      return monsterTail(world, i);
    case PlayerShot:
    case MonsterShot:
      return shotFlight(world, i);
    default:
      return false;
  }
}

}  // namespace zandrix
