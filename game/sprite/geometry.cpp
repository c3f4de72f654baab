// The view the rules of falling and climbing depend on. The rectangle terms
// are inline in sprite.h.
#include "game/sprite/sprite_local.h"

namespace zandrix {

bool sideView(const World& world) { return world.goalMode == 0 && world.topDownMode == 0; }

}  // namespace zandrix
