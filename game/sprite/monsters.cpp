// Monsters: the walk that follows corridors, climbs ladders and chooses at
// random where the surroundings change, the dying countdown, and the fire
// timer that all monsters share.
#include <algorithm>
#include <array>

#include "game/sprite/block_index.h"
#include "game/sprite/sprite_local.h"

namespace zandrix {
namespace {

// Directions in the order the choice counts them; the value is the `anim` code.
enum Direction : uint8_t { Left = 1, Right = 2, Up = 3, Down = 4 };
constexpr std::array<Direction, 4> Directions{Left, Right, Up, Down};

// Free directions, indexed by `anim` - 1.
struct Exits {
  std::array<bool, 4> free{};
  int count() const {
    int n = 0;
    for (bool f : free) n += f ? 1 : 0;
    return n;
  }
  bool isFree(uint8_t anim) const { return anim >= Left && anim <= Down && free[anim - 1u]; }
};

constexpr int WanderLimit = 160;

bool solidSideways(const Block& block) {
  return !block.has(BombPickup | ActorPass | Harmful | Exit | Vanish | HealthPickup |
                    PatronPickup | Door);
}

bool stopsVertically(const Block& block) { return !block.has(Ladder) && !block.has(ActorPass); }

// The two middle columns of a 32-pixel cell, whatever its opaque bounds.
int32_t probe1(int16_t x) { return x + 15; }
int32_t probe2(int16_t x) { return x + 16; }

// Rows of a rectangle whatever the order of its edges, grown by `n`.
Rect rowsOf(const Rect& m, int32_t l, int32_t r, int32_t n) {
  return {l, std::min(m.t, m.b) - n, r, std::max(m.t, m.b) + n};
}

bool sideFree(const World& world, const Rect& m, bool left) {
  if (left ? m.l <= 0 : m.r >= PlayWidth - 1) return false;
  if (world.cheats.monstersNoClip) return true;
  const int32_t column = left ? m.l - 1 : m.r + 1;
  return !blockIndex(world).anyNear(rowsOf(m, column, column, 0), [&](int k) {
    const Block& block = world.block(k);
    if (!solidSideways(block)) return false;
    Rect r = solidRect(block);
    bool beside = left ? r.r + 1 == m.l : r.l == m.r + 1;
    return beside && spanOverlap(m.t, m.b, r.t, r.b);
  });
}

// The four probe points, in the order the rules try them, shifted by `dy` rows.
std::array<std::array<int32_t, 2>, 4> probePoints(const Actor& monster, const Rect& m, int32_t dy) {
  int32_t c1 = probe1(monster.x);
  int32_t c2 = probe2(monster.x);
  return {{{c1, m.b + dy}, {c2, m.t + dy}, {c1, m.t + dy}, {c2, m.b + dy}}};
}

// The first ladder in table order that decides; only ladders whose middle
// columns reach the probe columns, the rows of the monster or the row beyond
// it can decide, so the decision of the lowest-numbered one near is the answer.
bool ladderPermitsMonster(const World& world, const Actor& monster, const Rect& m, bool up) {
  int32_t c1 = probe1(monster.x);
  int32_t c2 = probe2(monster.x);
  const bool inside = up ? m.t > 0 : m.b < PlayHeight - 1;
  int first = MaxBlocks;
  bool decision = false;
  blockIndex(world).anyNear(rowsOf(m, c1, c2, 1), [&](int k) {
    if (k >= first) return false;
    const Block& block = world.block(k);
    if (!block.has(Ladder)) return false;
    Rect r = solidRect(block);
    Rect middle{probe1(block.x), r.t, probe2(block.x), r.b};
    bool probeInColumns = (c1 >= middle.l && c1 <= middle.r) || (c2 >= middle.l && c2 <= middle.r);
    bool endsBeside = up ? m.t == r.b + 1 : r.t == m.b + 1;
    if (probeInColumns && endsBeside) {
      first = k;
      decision = true;
      return false;
    }
    for (const auto& point : probePoints(monster, m, 0)) {
      if (containsPoint(middle, point[0], point[1])) {
        first = k;
        decision = inside;
        return false;
      }
    }
    return false;
  });
  return decision;
}

bool verticalFree(const World& world, const Actor& monster, const Rect& m, bool up) {
  bool permitted = sideView(world) ? ladderPermitsMonster(world, monster, m, up)
                                   : (up ? m.t > 0 : m.b < PlayHeight - 1);
  if (!permitted) return false;
  // No cheat lets a monster through blocks above or below it.
  auto points = probePoints(monster, m, up ? -1 : 1);
  const Rect reach = rowsOf(m, probe1(monster.x), probe2(monster.x), 1);
  return !blockIndex(world).anyNear(reach, [&](int k) {
    const Block& block = world.block(k);
    if (!stopsVertically(block)) return false;
    Rect r = solidRect(block);
    for (const auto& point : points) {
      if (containsPoint(r, point[0], point[1])) return true;
    }
    return false;
  });
}

Exits freeDirections(const World& world, const Actor& monster) {
  Rect m = solidRect(monster);
  Exits exits;
  exits.free[Left - 1] = sideFree(world, m, true);
  exits.free[Right - 1] = sideFree(world, m, false);
  exits.free[Up - 1] = verticalFree(world, monster, m, true);
  exits.free[Down - 1] = verticalFree(world, monster, m, false);
  return exits;
}

void step(Actor& monster, uint8_t direction) {
  switch (direction) {
    case Left: --monster.x; break;
    case Right: ++monster.x; break;
    case Up: --monster.y; break;
    case Down: ++monster.y; break;
    default: break;
  }
}

int firstPlayer(const World& world) {
  for (int k = 0; k < world.actorCount; ++k) {
    if (world.actor(k).kind == Player) return k;
  }
  return -1;
}

// On the first tick after a load a monster in a corridor turns towards the
// first player; equal columns turn it left. False when the rule does not apply.
bool firstTickTurn(World& world, Actor& monster, const Exits& exits, int n) {
  if (world.started != 0 || !exits.free[Left - 1] || !exits.free[Right - 1]) return false;
  int p = firstPlayer(world);
  if (p < 0) return false;
  if (monster.x < world.actor(p).x) {
    ++monster.x;
    monster.anim = Right;
  } else {
    --monster.x;
    monster.anim = Left;
  }
  monster.exitsSeen = static_cast<int16_t>(n);
  return true;
}

// The r-th free direction (from 0) in the order Left, Right, Up, Down.
uint8_t nthFree(const Exits& exits, int r) {
  for (Direction d : Directions) {
    if (exits.isFree(d) && r-- == 0) return d;
  }
  return 0;
}

void chooseDirection(World& world, Actor& monster, const Exits& exits, int n) {
  monster.exitsSeen = static_cast<int16_t>(n);
  monster.stepLatch = 0;
  int r = n == 1 ? 0 : world.rng.draw() % n;
  monster.anim = nthFree(exits, r);
  step(monster, monster.anim);
}

uint32_t newFireInterval(World& world) { return 100u + static_cast<uint32_t>(world.rng.draw() % 400); }

// One fire timer for all monsters: at most one monster shot per interval.
void monsterFire(World& world, int i) {
  Actor& monster = world.actor(i);
  if (monster.patrons == 0 || (monster.anim != Left && monster.anim != Right)) return;
  if (world.monsterFireInterval < 100) world.monsterFireInterval = newFireInterval(world);
  const uint32_t now = static_cast<uint32_t>(world.tickCount);
  if (world.monsterFireInterval + world.monsterFireTick < now) {
    world.monsterFireTick = now;
    world.monsterFireInterval = newFireInterval(world);
    // A monster's patrons are never used up.
    spawnShot(world, i, MonsterShot);
  }
}

}  // namespace

std::array<bool, 4> monsterFreeDirections(const World& world, int i) {
  return freeDirections(world, world.actor(i)).free;
}

void monsterWalk(World& world, int i) {
  Actor& monster = world.actor(i);
  if (monster.falling != 0 || monster.health == 0 || monster.kind != Monster || world.playerDead) return;
  const Exits exits = freeDirections(world, monster);
  const int n = exits.count();
  if (n == 0) return;
  if (firstTickTurn(world, monster, exits, n)) return;

  // Keep going while the surroundings stay as they were.
  if (monster.exitsSeen == n) {
    if (exits.isFree(monster.anim)) {
      step(monster, monster.anim);
    } else {
      monster.exitsSeen = -1;
    }
  }
  // One straight step where the surroundings change; the next change chooses.
  if (monster.exitsSeen != n && exits.isFree(monster.anim) && monster.stepLatch == 0) {
    monster.stepLatch = 1;
    step(monster, monster.anim);
    monster.exitsSeen = static_cast<int16_t>(n);
  }
  // A climbing monster keeps climbing past side openings.
  if (sideView(world) && monster.exitsSeen != n) {
    monster.stepLatch = 0;
    if (exits.free[Up - 1] && exits.free[Down - 1] && (monster.anim == Up || monster.anim == Down)) {
      step(monster, monster.anim);
      monster.exitsSeen = static_cast<int16_t>(n);
    }
  }
  // In open space the top-down variants re-choose now and then; the count is
  // shared by all monsters.
  if (!sideView(world) && monster.exitsSeen == n) {
    if (++world.wanderCount > WanderLimit) {
      world.wanderCount = 0;
      ++monster.exitsSeen;
    }
  }
  if (monster.exitsSeen != n) chooseDirection(world, monster, exits, n);
}

bool monsterTail(World& world, int i) {
  Actor& monster = world.actor(i);
  if (monster.health == 0) {
    monster.anim = 5;
    if (monster.dyingTicks > 0) --monster.dyingTicks;
    if (monster.dyingTicks == 0) {
      removeActor(world, i);
      return true;
    }
    return false;
  }
  monsterFire(world, i);
  return false;
}

}  // namespace zandrix
