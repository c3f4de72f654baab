// Shots and bombs: the fire and bomb keys, the spawns, the detonation and the
// flight of shots with their two hit tests.
#include <array>
#include <new>
#include <utility>

#include "game/sprite/sprite_local.h"

namespace zandrix {
namespace {

constexpr int16_t ShotDamage = 50;
constexpr int16_t DyingTicksAfterHit = 100;
constexpr int32_t BlastReach = 32;
constexpr uint32_t OpaqueBlack = 0xFF000000u;

// A black bar ten pixels wide and three high, level with the middle of a cell.
const Sprite32& shotPixels() {
  static const Sprite32 pixels = [] {
    Sprite32 p{};
    for (int c = 10; c <= 19; ++c) {
      for (int r = 14; r <= 16; ++r) p[static_cast<size_t>(c * 32 + r)] = OpaqueBlack;
    }
    return p;
  }();
  return pixels;
}

// The record at index actorCount, zero-filled: the one left allocated by an
// earlier removal, or a new one. The first frames keep their storage so that
// a long fight does not keep allocating pictures. Null when the table is full
// or memory is exhausted.
Actor* spawnRecord(World& world) {
  if (world.actorCount >= MaxActors) return nullptr;
  auto& slot = world.actors[static_cast<size_t>(world.actorCount)];
  try {
    if (!slot) slot = std::make_unique<Actor>();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  std::array<Picture, AnimationCount> kept;
  for (int a = 0; a < AnimationCount; ++a) kept[a] = std::move(slot->animations[a].frames[0]);
  *slot = Actor{};
  for (int a = 0; a < AnimationCount; ++a) slot->animations[a].frames[0] = std::move(kept[a]);
  return slot.get();
}

// Gives all six animations the same single frame and bounds.
bool setSingleFrame(Actor& actor, const Sprite32* pixels, uint8_t l, uint8_t t, uint8_t r, uint8_t b) {
  try {
    for (Animation& animation : actor.animations) {
      if (pixels) {
        animation.frames[0].assign(*pixels);
      } else {
        animation.frames[0].clear();
      }
      animation.left = l;
      animation.top = t;
      animation.right = r;
      animation.bottom = b;
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

bool edgeMeets(const Rect& shot, const Rect& target) {
  return (shot.l == target.r + 1 || shot.l == target.l - 1 || shot.r == target.l - 1 ||
          shot.r == target.r + 1) &&
         shot.t >= target.t && shot.b <= target.b;
}

bool sideways(uint8_t anim) { return anim == 1 || anim == 2; }

// Keeps the bomb's rectangle inside the play area.
void keepBombInside(Actor& bomb) {
  const Animation& a = bomb.animations[0];
  if (bomb.x + a.left < 0) bomb.x = static_cast<int16_t>(-a.left);
  if (bomb.y + a.top < 0) bomb.y = static_cast<int16_t>(-a.top);
  if (bomb.x + a.right > PlayWidth - 1) bomb.x = static_cast<int16_t>(PlayWidth - 1 - a.right);
  if (bomb.y + a.bottom > PlayHeight - 1) bomb.y = static_cast<int16_t>(PlayHeight - 1 - a.bottom);
}

void blastBlocks(World& world, const Rect& blast) {
  for (int k = 0; k < world.blockCount;) {
    const Block& block = world.block(k);
    if (block.has(Loose) && cornerTouch(solidRect(block), blast)) {
      noteEvent(world.events, EventKind::BlockDestroyed, block.x, block.y);
      removeBlock(world, k);
    } else {
      ++k;
    }
  }
}

// Players and monsters are killed; everything else caught is removed unless
// its health is negative. removeActor keeps bombActor on the bomb.
void blastActors(World& world, const Rect& blast) {
  for (int k = 0; k < world.actorCount;) {
    Actor& actor = world.actor(k);
    if (k == world.bombActor || !cornerTouch(solidRect(actor), blast)) {
      ++k;
      continue;
    }
    if (actor.kind == Player) {
      if (!world.cheats.playerNoDead) {
        if (actor.health > 0) {
          actor.health = 0;
          noteEvent(world.events, EventKind::PlayerHurt, actor.x, actor.y);
        }
        shareStores(world, k);
      }
    } else if (actor.kind == Monster) {
      if (!world.cheats.monstersNoDead && actor.health > 0) {
        actor.health = 0;
        noteEvent(world.events, EventKind::EnemyDestroyed, actor.x, actor.y);
      }
    } else if (actor.health >= 0) {
      removeActor(world, k);
      continue;
    }
    ++k;
  }
}

// A hit that kills a monster destroys it; any hit on a player hurts.
void noteHit(World& world, const Actor& target) {
  if (target.kind == Monster) {
    if (target.health == 0) noteEvent(world.events, EventKind::EnemyDestroyed, target.x, target.y);
  } else if (target.kind == Player) {
    noteEvent(world.events, EventKind::PlayerHurt, target.x, target.y);
  }
}

void damage(World& world, int t) {
  Actor& target = world.actor(t);
  bool immune = target.kind == Monster ? world.cheats.monstersNoDead != 0 : world.cheats.playerNoDead != 0;
  if (!immune) {
    target.health = static_cast<int16_t>(target.health - ShotDamage);
    if (target.health < 0) target.health = 0;
    noteHit(world, target);
  }
  target.dyingTicks = DyingTicksAfterHit;
  if (target.kind == Player) shareStores(world, t);
}

}  // namespace

bool bombKey(World& world, int i) {
  world.keys[keySpace] = 0;  // one action per key press
  if (world.bombPlaced) return detonation(world);
  Actor& player = world.actor(i);
  if (world.cheats.noLimitBomb) player.bombs = 1;
  if (player.bombs < 1) return false;
  // When no bomb can be added (the actor table is full, or no record can be
  // had), nothing is placed and nothing is spent: naming some other actor as
  // the bomb would make the next key blow up around it.
  if (!spawnBomb(world, i)) return false;
  world.bombPlaced = 1;
  if (!world.cheats.noLimitBomb) {
    --player.bombs;
    shareStores(world, i);
  }
  world.bombActor = world.actorCount - 1;
  const Actor& bomb = world.actor(world.bombActor);
  noteEvent(world.events, EventKind::BombSet, bomb.x, bomb.y);
  return false;
}

// Only a player that walked sideways in this control step fires. With the
// table full the patron is spent all the same.
void fireKey(World& world, int i) {
  world.keys[keyEnter] = 0;
  Actor& player = world.actor(i);
  if (player.patrons < 1 || !sideways(player.anim)) return;
  spawnShot(world, i, PlayerShot);
  if (!world.cheats.noLimitPatrons) {
    --player.patrons;
    shareStores(world, i);
  }
}

bool spawnShot(World& world, int shooter, uint8_t kind) {
  const Actor& from = world.actor(shooter);
  if (world.actorCount >= MaxActors || !sideways(from.anim) || from.patrons == 0) return false;
  const int16_t x = static_cast<int16_t>(from.anim == 1 ? from.x - 32 : from.x + 32);
  const int16_t y = from.y;
  const uint8_t anim = from.anim;
  Actor* shot = spawnRecord(world);
  if (!shot || !setSingleFrame(*shot, &shotPixels(), 10, 14, 19, 16)) return false;
  shot->x = x;
  shot->y = y;
  shot->anim = anim;
  shot->kind = kind;
  shot->animPeriod = 1;
  ++world.actorCount;
  noteEvent(world.events, kind == PlayerShot ? EventKind::ShotFired : EventKind::MonsterShotFired, x, y);
  return true;
}

bool spawnBomb(World& world, int i) {
  const int16_t x = world.actor(i).x;
  const int16_t y = static_cast<int16_t>(world.actor(i).y - 4);
  Actor* bomb = spawnRecord(world);
  const Block& look = world.bombTemplate;
  if (!bomb || !setSingleFrame(*bomb, look.image.columns(), look.left, look.top, look.right, look.bottom)) {
    return false;
  }
  bomb->x = x;
  bomb->y = y;
  bomb->kind = PlacedBomb;
  bomb->animPeriod = 1;
  keepBombInside(*bomb);
  ++world.actorCount;
  return true;
}

bool detonation(World& world) {
  world.bombPlaced = 0;
  if (world.bombActor < 0 || world.bombActor >= world.actorCount) return false;
  const Actor& bomb = world.actor(world.bombActor);
  noteEvent(world.events, EventKind::Explosion, bomb.x, bomb.y);
  const Rect blast = grown(solidRect(bomb), BlastReach);
  blastBlocks(world, blast);
  blastActors(world, blast);
  removeActor(world, world.bombActor);
  world.bombActor = -1;
  return true;
}

// Shots never fall and move one pixel per tick.
bool shotFlight(World& world, int i) {
  const uint8_t anim = world.actor(i).anim;
  if (!sideways(anim)) return false;
  if (shotBlockHit(world, i, world.actor(i).kind) || shotActorHit(world, i)) {
    removeActor(world, i);
    return true;
  }
  Actor& shot = world.actor(i);
  Rect s = solidRect(shot);
  if (anim == 1 && s.l > 0) --shot.x;
  if (anim == 2 && s.r < PlayWidth - 1) ++shot.x;
  return false;
}

// Player shots destroy loose blocks and fly through all others; monster
// shots fly through every block.
bool shotBlockHit(World& world, int i, uint8_t kind) {
  const Rect s = solidRect(world.actor(i));
  if (s.l <= 0 || s.r >= PlayWidth - 1) return true;
  if (kind != PlayerShot) return false;
  for (int k = 0; k < world.blockCount; ++k) {
    const Block& block = world.block(k);
    if (block.has(Loose) && edgeMeets(s, solidRect(block))) {
      noteEvent(world.events, EventKind::BlockDestroyed, block.x, block.y);
      removeBlock(world, k);
      return true;
    }
  }
  return false;
}

// Shots never hit their own side, other shots or placed bombs. A target that
// is already dead absorbs the shot.
bool shotActorHit(World& world, int i) {
  const Actor& shot = world.actor(i);
  const Rect s = solidRect(shot);
  if (s.l < 0 || s.r > PlayWidth - 1) return true;
  const uint8_t targetKind = shot.kind == PlayerShot ? Monster : Player;
  for (int t = 0; t < world.actorCount; ++t) {
    if (t == i) continue;
    const Actor& target = world.actor(t);
    if (target.kind != targetKind || !edgeMeets(s, solidRect(target))) continue;
    if (target.health > 0) damage(world, t);
    return true;
  }
  return false;
}

}  // namespace zandrix
