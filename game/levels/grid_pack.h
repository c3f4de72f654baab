// Grid packs: 111 grid levels in one file, recognised by size and a marker file.
#pragma once

#include "game/world/world.h"
#include "platform/files/files.h"

namespace zandrix {

// Reads the open pack file into the world and brings record 0 onto the board.
void loadGridPack(World& world, platform::File& file);

// Of the PlayerTiles the first stays and later ones become Wall; the
// infotrons needed are at most the Infotron tiles on the board.
void repairPackRecord(uint8_t* record);

}  // namespace zandrix
