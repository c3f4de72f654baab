// Placeholder until the sprite world lands.
#include "game/sprite/sprite.h"
namespace zandrix {
Rect solidRect(const Block&) { return {}; }
Rect solidRect(const Actor&) { return {}; }
bool spanOverlap(int32_t, int32_t, int32_t, int32_t) { return false; }
Rect grown(const Rect& rect, int32_t) { return rect; }
// False for every pair, so a scan that relies on it finds no contact.
bool cornerTouch(const Rect&, const Rect&) { return false; }
void blockFallStep(World&, int) {}
// False tells the caller that block i is still in the table.
bool blockContactStep(World&, int) { return false; }
void actorFallStep(World&, int) {}
void frameStep(World&, int) {}
void touchStep(World&, int) {}
void monsterWalk(World&, int) {}
bool controlStep(World&, int) { return false; }
// The block count stays unchanged, so a loop that retries the same index after a removal would not
// advance.
void removeBlock(World&, int) {}
void removeActor(World&, int) {}
void levelPassedSequence(World&) {}
}  // namespace zandrix
