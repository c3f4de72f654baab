// Placeholder until the grid world lands.
#include "game/grid/grid.h"
namespace zandrix {
void gridStep(World&) {}
void editorClick(World&, uint32_t, uint32_t) {}
}  // namespace zandrix
