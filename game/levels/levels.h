// Level storage: native level files, grid packs, opaque bounds, the save slot.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/world/world.h"

namespace zandrix {

constexpr int32_t SaveSlotLevel = 999999;
constexpr const char* SaveSlotPath = "levels\\999999.bin";
constexpr const char* SaveSlotMarkerPath = "levels\\999999.sup";
constexpr const char* UserLevelPath = "levels\\user.bin";
constexpr const char* UserSubLevelPath = "levels\\user_sup.bin";
// The save slot's files: the distribution and the installer never write
// them, so a player's save survives a rebuild; the build reads this list.
constexpr std::array<const char*, 4> SaveSlotFiles = {SaveSlotPath, SaveSlotMarkerPath,
                                                      UserLevelPath, UserSubLevelPath};

// Loads level n ("levels\%d.bin") into the world: a native file or a grid
// pack. A level that cannot be loaded shows "Game over !" and leaves the
// empty world. Level 999999 also reads the save slot's side files.
void loadLevel(World& world, int32_t n);

// The opaque bounds of every block and of every actor's animations.
void computeOpaqueBounds(World& world);

// Writes the world to path and the side files; 1 when path could be opened.
int saveLevel(World& world, std::string_view path);

// Writes the world alone to path, in the format loadLevel reads: a version 2
// native file in sprite mode, the whole pack in grid mode (with the board
// copied over record subLevel when that lies in the pack). The old file stays
// whole until the new one is complete. 1 when the new file is complete on
// disk; sets saveSlotExists once path is opened.
int writeLevelFile(World& world, std::string_view path);

// Reads the level file at path into the world's tables: a grid pack when it
// is exactly a pack long and the same name ending in ".sup" can be opened,
// else a native file. False when it is no level; the caller then sets up the
// empty world. Opaque bounds are not computed.
bool readLevelFile(World& world, std::string_view path);

// The marker that makes a pack of the level file at path: the same name with
// ".sup" for its ending ("levels\7.bin" -> "levels\7.sup").
std::string markerPath(std::string_view path);

// Brings pack record index onto the board.
void copyPackRecordToBoard(World& world, int index);

}  // namespace zandrix
