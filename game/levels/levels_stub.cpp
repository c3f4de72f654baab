// Placeholder until level storage lands.
#include "game/levels/levels.h"
namespace zandrix {
void loadLevel(World& world, int32_t) { world.setUpEmptyWorld(); }
void computeOpaqueBounds(World&) {}
int saveLevel(World&, std::string_view) { return 0; }
void copyPackRecordToBoard(World&, int) {}
}  // namespace zandrix
