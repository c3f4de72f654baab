// The plain scans of the sprite steps: every block and actor tried in table
// order, as the rules read. The game's steps answer the same questions
// through its block index; these stay as the measure the faster forms are
// compared against.
#include "tests/sprite/reference_steps.h"

#include <array>
#include <utility>

#include "game/sprite/sprite_local.h"

namespace zandrix::reference {
namespace {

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

constexpr int16_t PickupHealth = 50;
constexpr uint8_t PickupPatrons = 5;
constexpr uint8_t MaxPatrons = 255;

Rect doorTrigger(const Block& door) {
  return {door.targetX, door.targetY, door.targetX + 31, door.targetY + 31};
}

void teleport(Actor& actor, const Block& block) {
  actor.x = block.targetX;
  actor.y = block.targetY;
}

void harmfulTouch(World& world, int i) {
  Actor& player = world.actor(i);
  if (player.health > 0 && !world.cheats.playerNoDead) {
    player.health = static_cast<int16_t>(player.health - PickupHealth);
    if (player.health < 1) player.health = 0;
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

// The first of the touch flags the block has acts; false when it has none.
bool actOnTouchedBlock(World& world, int i, int k) {
  const uint32_t flags = world.block(k).flags;
  if (flags & Teleport) {
    teleport(world.actor(i), world.block(k));
  } else if (flags & Exit) {
    levelPassedSequence(world);
  } else if (flags & Harmful) {
    harmfulTouch(world, i);
    removeBlock(world, k);
  } else if (flags & HealthPickup) {
    healthTouch(world, i);
    removeBlock(world, k);
  } else if (flags & Vanish) {
    removeBlock(world, k);
  } else if (flags & BombPickup) {
    bombPickupTouch(world, i, k);
    removeBlock(world, k);
  } else if (flags & PatronPickup) {
    patronTouch(world, i);
    removeBlock(world, k);
  } else {
    return false;
  }
  return true;
}

// At most one block acts on the player per tick.
void playerTouch(World& world, int i) {
  const Rect p = solidRect(world.actor(i));
  for (int k = 0; k < world.blockCount; ++k) {
    const Block& block = world.block(k);
    // A door opens from its trigger square; its own rectangle plays no part.
    if (block.has(Door) && cornerTouch(p, doorTrigger(block))) {
      removeBlock(world, k);
      return;
    }
    if (cornerTouch(p, grown(solidRect(block), 1)) && actOnTouchedBlock(world, i, k)) return;
  }
}

void teleportTouch(World& world, int i) {
  Actor& actor = world.actor(i);
  const Rect r = solidRect(actor);
  for (int k = 0; k < world.blockCount; ++k) {
    const Block& block = world.block(k);
    if (block.has(Teleport) && cornerTouch(r, grown(solidRect(block), 1))) {
      teleport(actor, block);
      return;
    }
  }
}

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

bool sideFree(const World& world, const Rect& m, bool left) {
  if (left ? m.l <= 0 : m.r >= PlayWidth - 1) return false;
  if (world.cheats.monstersNoClip) return true;
  for (int k = 0; k < world.blockCount; ++k) {
    const Block& block = world.block(k);
    if (!solidSideways(block)) continue;
    Rect r = solidRect(block);
    bool beside = left ? r.r + 1 == m.l : r.l == m.r + 1;
    if (beside && spanOverlap(m.t, m.b, r.t, r.b)) return false;
  }
  return true;
}

// The four probe points, in the order the rules try them, shifted by `dy` rows.
std::array<std::array<int32_t, 2>, 4> probePoints(const Actor& monster, const Rect& m, int32_t dy) {
  int32_t c1 = probe1(monster.x);
  int32_t c2 = probe2(monster.x);
  return {{{c1, m.b + dy}, {c2, m.t + dy}, {c1, m.t + dy}, {c2, m.b + dy}}};
}

bool ladderPermitsMonster(const World& world, const Actor& monster, const Rect& m, bool up) {
  int32_t c1 = probe1(monster.x);
  int32_t c2 = probe2(monster.x);
  for (int k = 0; k < world.blockCount; ++k) {
    const Block& block = world.block(k);
    if (!block.has(Ladder)) continue;
    Rect r = solidRect(block);
    Rect middle{probe1(block.x), r.t, probe2(block.x), r.b};
    bool probeInColumns = (c1 >= middle.l && c1 <= middle.r) || (c2 >= middle.l && c2 <= middle.r);
    bool endsBeside = up ? m.t == r.b + 1 : r.t == m.b + 1;
    if (probeInColumns && endsBeside) return true;
    for (const auto& point : probePoints(monster, m, 0)) {
      if (containsPoint(middle, point[0], point[1])) return up ? m.t > 0 : m.b < PlayHeight - 1;
    }
  }
  return false;
}

bool verticalFree(const World& world, const Actor& monster, const Rect& m, bool up) {
  bool permitted = sideView(world) ? ladderPermitsMonster(world, monster, m, up)
                                   : (up ? m.t > 0 : m.b < PlayHeight - 1);
  if (!permitted) return false;
  // No cheat lets a monster through blocks above or below it.
  auto points = probePoints(monster, m, up ? -1 : 1);
  for (int k = 0; k < world.blockCount; ++k) {
    const Block& block = world.block(k);
    if (!stopsVertically(block)) continue;
    Rect r = solidRect(block);
    for (const auto& point : points) {
      if (containsPoint(r, point[0], point[1])) return false;
    }
  }
  return true;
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

}  // namespace

void blockFallStep(World& world, int i) {
  Block& block = world.block(i);
  block.falling = 0;
  if (!block.has(Loose)) return;
  Rect r = solidRect(block);
  int32_t rowBelow = r.b + 1;
  if (atFloor(rowBelow)) return;
  for (int k = 0; k < world.blockCount; ++k) {
    if (k != i && blockSupportsBlock(world.block(k), r, rowBelow)) return;
  }
  for (int k = 0; k < world.actorCount; ++k) {
    if (actorSupports(world.actor(k), r, rowBelow)) return;
  }
  block.falling = 1;
  ++block.y;
}

void actorFallStep(World& world, int i) {
  Actor& actor = world.actor(i);
  actor.falling = 0;
  if (neverFalls(world, actor)) return;
  Rect r = solidRect(actor);
  int32_t rowBelow = r.b + 1;
  if (atFloor(rowBelow)) return;
  for (int k = 0; k < world.actorCount; ++k) {
    if (k != i && actorSupports(world.actor(k), r, rowBelow)) return;
  }
  for (int k = 0; k < world.blockCount; ++k) {
    if (blockSupportsActor(world.block(k), r, rowBelow)) return;
  }
  actor.falling = 1;
  ++actor.y;
}

// A block that moved down this tick is neither dissolved nor counted.
bool blockContactStep(World& world, int i) {
  const Block& block = world.block(i);
  if (block.falling == 1) return false;
  const bool goal = goalSquare(world, block);
  if (goal) ++world.goalCount;
  const Rect r = solidRect(block);
  for (int k = 0; k < world.blockCount; ++k) {
    if (k == i) continue;
    const Block& other = world.block(k);
    if (!cornerTouch(r, grown(solidRect(other), 1))) continue;
    if (other.has(Dissolver) && block.has(Dissolvable)) {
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

void touchStep(World& world, int i) {
  const Actor& actor = world.actor(i);
  if (actor.falling == 1) return;
  switch (actor.kind) {
    case Player:
      playerTouch(world, i);
      break;
    case Monster:
    case PlayerShot:
    case MonsterShot:
      teleportTouch(world, i);
      break;
    default:
      break;  // placed bombs and passive objects are touched by nothing
  }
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

const TickSteps& plainTickSteps() {
  static const TickSteps steps = [] {
    TickSteps s = gameTickSteps();
    s.blockFall = blockFallStep;
    s.blockContact = blockContactStep;
    s.actorFall = actorFallStep;
    s.touch = touchStep;
    s.monsterWalk = monsterWalk;
    return s;
  }();
  return steps;
}

}  // namespace zandrix::reference
