// The sprite world: the steps the tick runs on native levels.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "game/world/world.h"

namespace zandrix {

// Inclusive pixel rectangle.
struct Rect {
  int32_t l = 0;
  int32_t t = 0;
  int32_t r = 0;
  int32_t b = 0;
};

// The geometric terms every collision, support and touch rule is built from.
// They sit in the header because the scans call them for every pair they try.
inline Rect solidRect(const Block& block) {
  return {block.x + block.left, block.y + block.top, block.x + block.right, block.y + block.bottom};
}

// An actor collides with the bounds of its first animation; the other five
// always carry the same bounds.
inline Rect solidRect(const Actor& actor) {
  const Animation& a = actor.animations[0];
  return {actor.x + a.left, actor.y + a.top, actor.x + a.right, actor.y + a.bottom};
}

// Written for spans given in either order, since a picture without opaque
// pixels has bounds whose first edge lies beyond its last.
inline bool spanOverlap(int32_t a1, int32_t a2, int32_t b1, int32_t b2) {
  return std::max(a1, a2) >= b1 && std::min(a1, a2) <= b2;
}

inline Rect grown(const Rect& rect, int32_t n) { return {rect.l - n, rect.t - n, rect.r + n, rect.b + n}; }

inline bool containsPoint(const Rect& q, int32_t x, int32_t y) {
  return x >= q.l && x <= q.r && y >= q.t && y <= q.b;
}

// Only A's corners are tried, so an A that crosses Q without a corner inside
// it does not touch it.
inline bool cornerTouch(const Rect& a, const Rect& q) {
  return containsPoint(q, a.l, a.b) || containsPoint(q, a.r, a.t) || containsPoint(q, a.l, a.t) ||
         containsPoint(q, a.r, a.b);
}

// Neither goal squares nor the top-down variant: actors fall, climbing needs a ladder.
bool sideView(const World& world);

// The per-block steps of the tick.
void blockFallStep(World& world, int i);
bool blockContactStep(World& world, int i);  // true: block i was removed

// The per-actor steps of the tick, in the order the tick runs them.
void actorFallStep(World& world, int i);
void frameStep(World& world, int i);
bool touchStep(World& world, int i);  // true: the player passed the level
void monsterWalk(World& world, int i);
bool controlStep(World& world, int i);  // true: actors were removed

// The player's moves by the cursor keys, one pixel each.
void walkLeft(World& world, int i);
void walkRight(World& world, int i);
void moveUp(World& world, int i);
void moveDown(World& world, int i);
// Run on a pushed block after it has moved one pixel; true when it is blocked.
bool horizontalPushTest(World& world, int j);
bool verticalPushTest(World& world, int j);

// The player's fate and its stores.
void contactCheck(World& world, int i);
void deathStep(World& world, int i);
void shareStores(World& world, int i);

// The level is passed: pauses and clears the cheats. Started by an Exit block
// (touchStep then returns true) and by the tick's goal check; the shell then
// writes the save slot and draws the passed menu.
void levelPassedSequence(World& world);

// Monsters. The free directions are given in the order Left, Right, Up, Down.
std::array<bool, 4> monsterFreeDirections(const World& world, int i);
bool monsterTail(World& world, int i);  // true: the monster was removed

// Shots and bombs.
bool bombKey(World& world, int i);  // true: a detonation removed actors
void fireKey(World& world, int i);
bool spawnShot(World& world, int shooter, uint8_t kind);  // true: a shot was added
bool spawnBomb(World& world, int i);                      // true: a bomb was added
bool detonation(World& world);
bool shotFlight(World& world, int i);  // true: the shot was removed
bool shotBlockHit(World& world, int i, uint8_t kind);
bool shotActorHit(World& world, int i);

}  // namespace zandrix
