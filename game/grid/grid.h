// The grid world: the board's step and the editor click.
#pragma once

#include <cstdint>

#include "game/world/world.h"

namespace zandrix {

// One call per tick in grid mode.
void gridStep(World& world);

// A left click while the editor is on; x and y as unsigned client coordinates.
void editorClick(World& world, uint32_t x, uint32_t y);

}  // namespace zandrix
