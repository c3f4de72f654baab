// Touch effects, the player's contact with other actors, death, the shared
// stores of all players, and the passed level.
#include <algorithm>
#include <utility>

#include "game/levels/levels.h"
#include "game/sprite/block_index.h"
#include "game/sprite/sprite_local.h"

namespace zandrix {
namespace {

constexpr int16_t PickupHealth = 50;
constexpr uint8_t PickupPatrons = 5;
constexpr uint8_t MaxPatrons = 255;

Rect doorTrigger(const Block& door) {
  return {door.targetX, door.targetY, door.targetX + 31, door.targetY + 31};
}

void teleport(World& world, Actor& actor, const Block& block) {
  actor.x = block.targetX;
  actor.y = block.targetY;
  noteEvent(world.events, EventKind::Teleport, actor.x, actor.y);
}

void noteAtBlock(World& world, EventKind kind, const Block& block) {
  noteEvent(world.events, kind, block.x, block.y);
}

void harmfulTouch(World& world, int i) {
  Actor& player = world.actor(i);
  if (player.health > 0 && !world.cheats.playerNoDead) {
    player.health = static_cast<int16_t>(player.health - PickupHealth);
    if (player.health < 1) player.health = 0;
    noteEvent(world.events, EventKind::PlayerHurt, player.x, player.y);
  }
  shareStores(world, i);
}

// Health has no upper limit; it wraps as the 16-bit counter it is.
void healthTouch(World& world, int i) {
  Actor& player = world.actor(i);
  if (player.health > 0 && !world.cheats.playerNoDead) {
    player.health = static_cast<int16_t>(player.health + PickupHealth);
  }
  shareStores(world, i);
}

// The collected block becomes the look of every bomb placed from now on. It
// is about to be removed, so its record moves into the template whole.
void bombPickupTouch(World& world, int i, int k) {
  Actor& player = world.actor(i);
  player.bombs = static_cast<uint8_t>(player.bombs + 1);
  shareStores(world, i);
  world.bombTemplate = std::move(world.block(k));
}

void patronTouch(World& world, int i) {
  Actor& player = world.actor(i);
  player.patrons = player.patrons > MaxPatrons - PickupPatrons
                       ? MaxPatrons
                       : static_cast<uint8_t>(player.patrons + PickupPatrons);
  shareStores(world, i);
}

// What a touched block did to the player.
enum class Touched { Nothing, Acted, PassedLevel };

// The first of the touch flags the block has acts; Nothing when it has none.
Touched actOnTouchedBlock(World& world, int i, int k) {
  const uint32_t flags = world.block(k).flags;
  if (flags & Teleport) {
    teleport(world, world.actor(i), world.block(k));
  } else if (flags & Exit) {
    noteAtBlock(world, EventKind::ExitReached, world.block(k));
    levelPassedSequence(world);
    return Touched::PassedLevel;
  } else if (flags & Harmful) {
    harmfulTouch(world, i);
    removeBlock(world, k);
  } else if (flags & HealthPickup) {
    noteAtBlock(world, EventKind::HealthPickup, world.block(k));
    healthTouch(world, i);
    removeBlock(world, k);
  } else if (flags & Vanish) {
    noteAtBlock(world, EventKind::BlockVanished, world.block(k));
    removeBlock(world, k);
  } else if (flags & BombPickup) {
    noteAtBlock(world, EventKind::BombPickup, world.block(k));
    bombPickupTouch(world, i, k);
    removeBlock(world, k);
  } else if (flags & PatronPickup) {
    noteAtBlock(world, EventKind::PatronPickup, world.block(k));
    patronTouch(world, i);
    removeBlock(world, k);
  } else {
    return Touched::Nothing;
  }
  return Touched::Acted;
}

// At most one block acts on the player per tick. Only blocks with a touch
// flag can act, so only they are tried, in table order. True when the block
// was an exit: the level is passed.
bool playerTouch(World& world, int i) {
  const Rect p = solidRect(world.actor(i));
  for (int16_t k : blockIndex(world).touchable()) {
    const Block& block = world.block(k);
    // A door opens from its trigger square; its own rectangle plays no part.
    if (block.has(Door) && cornerTouch(p, doorTrigger(block))) {
      noteAtBlock(world, EventKind::DoorOpened, block);
      removeBlock(world, k);
      return false;
    }
    if (!cornerTouch(p, grown(solidRect(block), 1))) continue;
    const Touched touched = actOnTouchedBlock(world, i, k);
    if (touched != Touched::Nothing) return touched == Touched::PassedLevel;
  }
  return false;
}

void teleportTouch(World& world, int i) {
  Actor& actor = world.actor(i);
  const Rect r = solidRect(actor);
  for (int16_t k : blockIndex(world).touchable()) {
    const Block& block = world.block(k);
    if (block.has(Teleport) && cornerTouch(r, grown(solidRect(block), 1))) {
      teleport(world, actor, block);
      return;
    }
  }
}

int16_t clampPosition(int32_t value, int32_t limit) {
  return static_cast<int16_t>(std::clamp(value, 0, limit));
}

// The other player is put behind the one that found it, by the keys held.
void placeBehind(World& world, int i, int j) {
  const Actor& leader = world.actor(i);
  Actor& other = world.actor(j);
  int32_t x = other.x;
  int32_t y = other.y;
  const KeyTable& keys = world.keys;
  if (keys[keyRight]) x = leader.x - 32;
  if (keys[keyLeft]) x = leader.x + 32;
  if (keys[keyUp]) y = leader.y + 32;
  if (keys[keyDown]) y = leader.y - 32;
  if (!keys[keyRight] && !keys[keyLeft] && !keys[keyUp] && !keys[keyDown]) x = leader.x - 32;
  other.x = clampPosition(x, PlayWidth - 1);
  other.y = clampPosition(y, PlayHeight - 1);
}

}  // namespace

bool touchStep(World& world, int i) {
  const Actor& actor = world.actor(i);
  if (actor.falling == 1) return false;
  switch (actor.kind) {
    case Player:
      return playerTouch(world, i);
    case Monster:
    case PlayerShot:
    case MonsterShot:
      teleportTouch(world, i);
      return false;
    default:
      return false;  // placed bombs and passive objects are touched by nothing
  }
}

void contactCheck(World& world, int i) {
  if (world.actor(i).health <= 0) return;
  const Rect reach = grown(solidRect(world.actor(i)), 1);
  for (int j = 0; j < world.actorCount; ++j) {
    if (j == i) continue;
    const Actor& other = world.actor(j);
    if (other.kind != Monster && other.kind != Player) continue;
    if (!cornerTouch(solidRect(other), reach)) continue;
    if (other.kind == Player) {
      placeBehind(world, i, j);
      return;
    }
    if (!world.cheats.playerNoDead) {
      world.actor(i).health = 0;
      noteEvent(world.events, EventKind::PlayerHurt, world.actor(i).x, world.actor(i).y);
      shareStores(world, i);
      return;
    }
  }
}

void deathStep(World& world, int i) {
  if (world.playerDead == 0) {
    world.clearKeys();
    world.deathTime = world.now;
    noteEvent(world.events, EventKind::PlayerDied, world.actor(i).x, world.actor(i).y);
  }
  world.playerDead = 1;
  world.actor(i).anim = 5;
}

// A death is never shared: a player at 0 or below copies nothing.
void shareStores(World& world, int i) {
  const Actor& source = world.actor(i);
  if (source.health <= 0) return;
  for (int k = 0; k < world.actorCount; ++k) {
    if (k == i || world.actor(k).kind != Player) continue;
    Actor& other = world.actor(k);
    other.health = source.health;
    other.patrons = source.patrons;
    other.bombs = source.bombs;
    other.bombs2 = source.bombs2;
    other.bombs3 = source.bombs3;
  }
}

// The rest of the current tick still runs; the pause stops the next one.
void levelPassedSequence(World& world) {
  noteEvent(world.events, EventKind::LevelPassed);
  world.paused = 1;
  world.menuShown = 1;
  world.levelPassed = 1;
  world.cheats.clear();
  // The shell's answer (the slot, the menu) comes next and may open a box,
  // whose nested loop runs the game's other work meanwhile.
  blocksChanged(world);
}

}  // namespace zandrix
