// The geometric terms every collision, support and touch rule is built from.
#include <algorithm>

#include "game/sprite/sprite.h"

namespace zandrix {

Rect solidRect(const Block& block) {
  return {block.x + block.left, block.y + block.top, block.x + block.right, block.y + block.bottom};
}

// An actor collides with the bounds of its first animation; the other five
// always carry the same bounds.
Rect solidRect(const Actor& actor) {
  const Animation& a = actor.animations[0];
  return {actor.x + a.left, actor.y + a.top, actor.x + a.right, actor.y + a.bottom};
}

// Written for spans given in either order, since a picture without opaque
// pixels has bounds whose first edge lies beyond its last.
bool spanOverlap(int32_t a1, int32_t a2, int32_t b1, int32_t b2) {
  return std::max(a1, a2) >= b1 && std::min(a1, a2) <= b2;
}

Rect grown(const Rect& rect, int32_t n) { return {rect.l - n, rect.t - n, rect.r + n, rect.b + n}; }

bool containsPoint(const Rect& q, int32_t x, int32_t y) {
  return x >= q.l && x <= q.r && y >= q.t && y <= q.b;
}

// Only A's corners are tried, so an A that crosses Q without a corner inside
// it does not touch it.
bool cornerTouch(const Rect& a, const Rect& q) {
  return containsPoint(q, a.l, a.b) || containsPoint(q, a.r, a.t) || containsPoint(q, a.l, a.t) ||
         containsPoint(q, a.r, a.b);
}

bool sideView(const World& world) { return world.goalMode == 0 && world.topDownMode == 0; }

}  // namespace zandrix
