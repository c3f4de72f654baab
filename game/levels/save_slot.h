// The save slot's side files.
#pragma once

#include "game/world/world.h"

namespace zandrix {

// After a successful load of the save slot: the saved level number and, in
// grid mode, the saved sub-level and bombs.
void readSaveSlotSideFiles(World& world);

}  // namespace zandrix
