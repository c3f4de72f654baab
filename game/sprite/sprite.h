// The sprite world as the rest of the game calls it: the steps the tick runs
// on native levels, and the geometry the solver shares with them. The
// steps' own helpers are in sprite_local.h.
#pragma once

#include <algorithm>
#include <cstdint>

#include "game/world/rect.h"
#include "game/world/world.h"

namespace zandrix {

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

// The per-block steps of the tick.
void blockFallStep(World& world, int i);
bool blockContactStep(World& world, int i);  // true: block i was removed

// The per-actor steps of the tick, in the order the tick runs them.
void actorFallStep(World& world, int i);
void frameStep(World& world, int i);
bool touchStep(World& world, int i);  // true: the player passed the level
void monsterWalk(World& world, int i);
bool controlStep(World& world, int i);  // true: actors were removed

// The level is passed: pauses and clears the cheats. Started by an Exit block
// (touchStep then returns true) and by the tick's goal check; the shell then
// writes the save slot and draws the passed menu.
void levelPassedSequence(World& world);

}  // namespace zandrix
