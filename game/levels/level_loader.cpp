// loadLevel: native level files of versions 1 and 2, grid packs, the save slot.
#include <algorithm>
#include <cstdio>
#include <new>
#include <optional>
#include <string>

#include "game/levels/grid_pack.h"
#include "game/levels/level_format.h"
#include "game/levels/levels.h"
#include "game/levels/save_slot.h"
#include "platform/files/files.h"

namespace zandrix {

using namespace levelformat;

namespace {

std::string levelPath(int32_t n, const char* extension) {
  char path[32];
  std::snprintf(path, sizeof path, "levels\\%d.%s", static_cast<int>(n), extension);
  return path;
}

// What every load starts from. The pause and menu state, the cheat switches
// and the grid world's placed-bomb cell survive a load.
void resetForLoad(World& world) {
  world.clearKeys();
  world.fileVersion = 0;
  world.blockCount = 0;
  world.actorCount = 0;
  world.clearCellMarks();
  world.attempt() = {};
  world.modes() = {};
  // The level number, the death time, the board and the loaded pack stay.
  world.subLevel = 0;
  world.infotrons = 0;
  world.gridBombs = 0;
  world.bombPlaced = 0;
  world.bombActor = -1;
}

bool isGridPack(const platform::File& file, std::string_view path) {
  if (file.length() != GridPackSize) return false;
  return platform::File::open(markerPath(path), platform::File::Mode::Read).isOpen();
}

// Kinds 7 and 8 exist only in files: they switch on a movement mode and the
// actor plays as an ordinary player.
void convertModeKinds(World& world, Actor& actor) {
  if (actor.kind == GoalPlayer) {
    world.goalMode = 1;
    actor.kind = Player;
  }
  if (actor.kind == TopDownPlayer) {
    world.topDownMode = 1;
    actor.kind = Player;
  }
}

void readBlock(LevelReader& reader, int32_t version, Block& block) {
  if (version == 2) {
    uint8_t record[BlockRecordSize];
    reader.read(record, sizeof record);
    decodeBlockScalars(record, block);
    Sprite32 pixels;
    decodeSprite(record + 12, pixels);
    block.image.assign(pixels);
  } else {
    uint8_t record[OldBlockRecordSize];
    reader.read(record, sizeof record);
    decodeOldBlockScalars(record, block);
    Sprite32 pixels;
    decodeSprite(record + 20, pixels);
    block.image.assign(pixels);
  }
  forcePositionIntoRange(block.x, block.y);
}

// Reads stored frames 0..count-1 of one animation, keeping at most the 64 an
// animation holds; the rest are consumed so the next data is read from its place.
void readFrames(LevelReader& reader, Animation& animation, int count) {
  int kept = std::min(count, FramesPerAnimation);
  for (int f = 0; f < kept; ++f) reader.readFrame(animation.frames[static_cast<size_t>(f)]);
  if (count > kept) reader.skipFrames(static_cast<uint64_t>(count - kept));
}

void finishActor(World& world, Actor& actor) {
  repairFrameRange(actor.animations[0]);
  forcePositionIntoRange(actor.x, actor.y);
  convertModeKinds(world, actor);
}

void clampStoredRanges(Actor& actor) {
  for (int k = 1; k < AnimationCount; ++k) clampFrameRange(actor.animations[static_cast<size_t>(k)]);
}

void readActor(World& world, LevelReader& reader, Actor& actor) {
  uint8_t header[ActorHeaderSize];
  reader.read(header, sizeof header);
  decodeActorHeader(header, actor);
  finishActor(world, actor);
  for (Animation& animation : actor.animations) {
    readFrames(reader, animation, storedFrameCount(animation));
  }
  clampStoredRanges(actor);
}

// Version 1 records are 1.5 MB each; they are read frame by frame.
void readOldActor(World& world, LevelReader& reader, Actor& actor) {
  uint8_t head[OldActorHeadSize];
  reader.read(head, sizeof head);
  decodeOldActorHead(head, actor);
  for (Animation& animation : actor.animations) {
    readFrames(reader, animation, FramesPerAnimation);
    uint8_t words[OldAnimationWordsSize];
    reader.read(words, sizeof words);
    decodeOldAnimationWords(words, animation);
  }
  replaceTransientActorFields(actor);
  finishActor(world, actor);
  clampStoredRanges(actor);
}

void skipBlocks(LevelReader& reader, int32_t version, uint64_t count) {
  reader.skip(count * (version == 2 ? BlockRecordSize : OldBlockRecordSize));
}

// Version 2 entries vary in length: each header says how many frames follow.
// The loop ends at the end of the file, however large the count.
void skipActors(LevelReader& reader, int32_t version, uint64_t count) {
  if (version != 2) {
    reader.skip(count * OldActorRecordSize);
    return;
  }
  for (uint64_t i = 0; i < count && !reader.exhausted(); ++i) {
    uint8_t header[ActorHeaderSize];
    reader.read(header, sizeof header);
    reader.skipFrames(framesAfterActorHeader(header));
  }
}

// Counts above the table sizes are cut; the records beyond a cut are consumed,
// so that the actors are read from their own place and not from block bytes.
void readRecords(World& world, LevelReader& reader, const Header& header) {
  int32_t version = header.version;
  for (int i = 0; i < world.blockCount; ++i) {
    world.blocks[static_cast<size_t>(i)] = allocateBlock();
    readBlock(reader, version, world.block(i));
  }
  skipBlocks(reader, version, static_cast<uint64_t>(header.blockCount - world.blockCount));
  for (int i = 0; i < world.actorCount; ++i) {
    world.actors[static_cast<size_t>(i)] = allocateActor();
    if (version == 2) {
      readActor(world, reader, world.actor(i));
    } else {
      readOldActor(world, reader, world.actor(i));
    }
  }
  skipActors(reader, version, static_cast<uint64_t>(header.actorCount - world.actorCount));
}

bool loadNativeLevel(World& world, platform::File& file) {
  LevelReader reader(file);
  uint8_t bytes[HeaderSize];
  reader.read(bytes, sizeof bytes);
  Header header = decodeHeader(bytes);
  world.fileVersion = header.version;
  world.blockCount = header.blockCount;
  world.actorCount = header.actorCount;
  if (header.version != 1 && header.version != 2) return false;
  if (header.blockCount <= 0) return false;
  if (header.actorCount <= 0) return false;
  world.blockCount = std::min(header.blockCount, MaxBlocks);
  world.actorCount = std::min(header.actorCount, MaxActors);
  // A record that cannot be allocated fails the whole load: a table must never
  // hold a missing record below its count.
  try {
    readRecords(world, reader, header);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

}  // namespace

std::string markerPath(std::string_view path) {
  std::string marker(path);
  size_t dot = marker.rfind('.');
  size_t separator = marker.find_last_of("\\/");
  if (dot != std::string::npos && (separator == std::string::npos || dot > separator)) {
    marker.resize(dot);
  }
  return marker + ".sup";
}

bool readLevelFile(World& world, std::string_view path) {
  platform::File file = platform::File::open(path, platform::File::Mode::Read);
  if (!file.isOpen()) return false;
  if (isGridPack(file, path)) {
    loadGridPack(world, file);
    return true;
  }
  return loadNativeLevel(world, file);
}

namespace {

// The empty world is complete when the shell answers the report with its
// box, since ticks run while the box is shown.
void failLoad(World& world) {
  world.releaseRecords();
  resetForLoad(world);
  world.setUpEmptyWorld();
}

}  // namespace

RulesReport loadLevel(World& world, int32_t n) {
  world.releaseRecords();
  resetForLoad(world);
  RulesReport report;
  // The slot is read while no other copy of the game saves it, so that its
  // files are those of one save; one that stands between the renames of a
  // save that no start could roll back mixes two saves and does not load.
  // Without the lock (another copy stuck, a lock file that cannot be made)
  // the slot is still read, and the journal still tells a mixed one.
  std::optional<platform::FolderLock> slotLock;
  if (n == SaveSlotLevel) slotLock.emplace(platform::FolderLock::take(SaveSlotLockPath));
  const bool halfASlot = n == SaveSlotLevel && saveSlotIsHalfCommitted();
  if (n >= 1 && !halfASlot && readLevelFile(world, levelPath(n, "bin"))) {
    if (n == SaveSlotLevel) readSaveSlotSideFiles(world);
  } else {
    failLoad(world);
    report.levelNotLoadable = true;
  }
  sharePictures(world);
  computeOpaqueBounds(world);
  return report;
}

RulesReport loadBuiltLevel(World& world, const World& built) {
  world.releaseRecords();
  resetForLoad(world);
  RulesReport report;
  if (built.blockCount < 1 || built.actorCount < 1 || built.blockCount > MaxBlocks ||
      built.actorCount > MaxActors) {
    failLoad(world);
    report.levelNotLoadable = true;
    return report;
  }
  try {
    for (int i = 0; i < built.blockCount; ++i) {
      world.blocks[static_cast<size_t>(i)] = allocateBlock();
      world.block(i) = built.block(i);
    }
    for (int i = 0; i < built.actorCount; ++i) {
      world.actors[static_cast<size_t>(i)] = allocateActor();
      world.actor(i) = built.actor(i);
      replaceTransientActorFields(world.actor(i));
    }
  } catch (const std::bad_alloc&) {
    failLoad(world);
    report.levelNotLoadable = true;
    return report;
  }
  world.fileVersion = 2;
  world.blockCount = built.blockCount;
  world.actorCount = built.actorCount;
  world.modes() = built;
  world.gridMode = 0;
  sharePictures(world);
  computeOpaqueBounds(world);
  return report;
}

}  // namespace zandrix
