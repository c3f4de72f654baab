// Level storage: native level files, grid packs, opaque bounds, the save slot.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/world/report.h"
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
// Names the slot's new files while they replace the old ones, so that a save
// stopped part-way is finished at the next start.
constexpr const char* SaveSlotJournalPath = "levels\\999999.journal";
// Locked while a copy of the game saves or recovers the slot, so that two
// copies playing from one folder never mix their slots.
constexpr const char* SaveSlotLockPath = "levels\\999999.lock";

// Loads level n ("levels\%d.bin") into the world: a native file or a grid
// pack. A level that cannot be loaded leaves the empty world and reports
// levelNotLoadable (the shell then shows "Game over !"). Level 999999 also
// reads the save slot's side files.
RulesReport loadLevel(World& world, int32_t n);

// Loads a level held in memory (a puzzle opened from a file, a level made in
// the editor) as loadLevel loads a file: the same reset (the level number is
// the caller's, as there), then copies of the built level's records and its
// modes, the pictures shared and the bounds computed. A level without blocks
// or actors is not loadable, as such a file is not.
RulesReport loadBuiltLevel(World& world, const World& built);

// The opaque bounds of every block and of every actor's animations.
void computeOpaqueBounds(World& world);
// Those of one picture: left, top, right, bottom; 32, 32, 0, 0 when nothing
// in it is opaque.
std::array<uint8_t, 4> opaqueBoundsOfPicture(const Picture& picture);

// Makes every picture of the world's records that has the same pixels as
// another read from one store; the records themselves stay as they are.
void sharePictures(World& world);

// What a save of the slot came to. Refused: a sprite world without blocks
// or actors, nothing touched. Saved: the whole slot is on the disk. Failed:
// the slot is as it was before, and reason says why in a few words.
struct SaveReport {
  enum class Outcome { Refused, Saved, Failed };
  Outcome outcome = Outcome::Refused;
  std::string reason;
};

// Writes the world to path and the side files as one unit: a save stopped at
// any instant leaves the whole previous slot or the whole new one.
SaveReport saveSlot(World& world, std::string_view path);

// saveSlot's result as the rules ask for it: 1 when the slot was written.
int saveLevel(World& world, std::string_view path);

// At start-up, before the slot is probed: finishes or forgets a save that was
// stopped part-way and removes the temporary files it left. False when a
// save stopped part-way could not be rolled back (the folder cannot be
// written, or another copy holds the lock): the slot is then half of one
// save and half of another, and is not opened.
bool recoverSaveSlot();
// Whether the slot stands between the renames of a save: its journal is
// there. Such a slot is neither the old save nor the new one.
bool saveSlotIsHalfCommitted();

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
