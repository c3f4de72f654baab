// saveLevel and the save slot's side files. The slot's files are written
// beside their targets and replace them together (platform::ReplacingGroup),
// so a save stopped at any instant leaves the previous slot or the new one,
// never a mix of both.
#include "game/levels/save_slot.h"

#include <algorithm>
#include <cstring>

#include "game/levels/grid_pack.h"
#include "game/levels/level_format.h"
#include "game/levels/levels.h"
#include "platform/files/files.h"

namespace zandrix {

using namespace levelformat;

namespace {

// The frame range as written: the reader's own repair for animation 0 and the
// 63 cap for the others, so that the header always promises exactly the
// frames that follow it and no frame beyond the 64 held is ever written.
Animation writtenRange(const Animation& animation, int index) {
  Animation range;
  range.firstFrame = animation.firstFrame;
  range.lastFrame = animation.lastFrame;
  if (index == 0) repairFrameRange(range);
  clampFrameRange(range);
  return range;
}

// Players are stored with the code of the level's movement mode (goalMode
// first), and are players again in memory once written.
uint8_t storedKind(const World& world, uint8_t kind) {
  if (kind == Player && world.goalMode) return GoalPlayer;
  if (kind == Player && world.topDownMode) return TopDownPlayer;
  return kind;
}

void writeBlock(platform::ReplacingFile& file, const Block& block) {
  uint8_t record[BlockRecordSize];
  encodeBlockRecord(block, record);
  file.write(record, sizeof record);
}

void writeActor(platform::ReplacingFile& file, const World& world, const Actor& actor) {
  uint8_t header[ActorHeaderSize];
  encodeActorHeader(actor, header);
  header[10] = storedKind(world, actor.kind);
  int lastFrames[AnimationCount];
  for (int k = 0; k < AnimationCount; ++k) {
    Animation range = writtenRange(actor.animations[static_cast<size_t>(k)], k);
    header[AnimationHeaderOffset + 7 * k + 4] = range.firstFrame;
    header[AnimationHeaderOffset + 7 * k + 5] = range.lastFrame;
    lastFrames[k] = range.lastFrame;
  }
  file.write(header, sizeof header);
  uint8_t frame[FrameSize];
  for (int k = 0; k < AnimationCount; ++k) {
    const Animation& animation = actor.animations[static_cast<size_t>(k)];
    for (int f = 0; f <= lastFrames[k]; ++f) {
      encodeSprite(animation.frames[static_cast<size_t>(f)], frame);
      file.write(frame, sizeof frame);
    }
  }
}

void writeSpriteWorld(platform::ReplacingFile& file, World& world) {
  world.fileVersion = 2;
  Header header{2, std::clamp(world.blockCount, 0, MaxBlocks),
                std::clamp(world.actorCount, 0, MaxActors)};
  uint8_t bytes[HeaderSize];
  encodeHeader(header, bytes);
  file.write(bytes, sizeof bytes);
  // Entries below the counts always hold records; a zero record would stand
  // in for a missing one so the header and the records still agree.
  static const Block noBlock;
  for (int i = 0; i < header.blockCount; ++i) {
    const auto& block = world.blocks[static_cast<size_t>(i)];
    writeBlock(file, block ? *block : noBlock);
  }
  for (int i = 0; i < header.actorCount; ++i) {
    const auto& actor = world.actors[static_cast<size_t>(i)];
    if (actor) {
      writeActor(file, world, *actor);
    } else {
      writeActor(file, world, Actor{});
    }
  }
}

void writeGridWorld(platform::ReplacingFile& file, World& world) {
  if (world.subLevel >= 0 && world.subLevel < GridPackLevels) {
    std::copy(world.board.begin(), world.board.end(),
              world.pack.begin() + static_cast<ptrdiff_t>(world.subLevel) * GridLevelSize);
  }
  file.write(world.pack.data(), world.pack.size());
}

}  // namespace

namespace {

void writeWorld(platform::ReplacingFile& file, World& world) {
  if (world.gridMode) {
    writeGridWorld(file, world);
  } else {
    writeSpriteWorld(file, world);
  }
}

}  // namespace

int writeLevelFile(World& world, std::string_view path) {
  platform::ReplacingFile file = platform::ReplacingFile::open(path);
  if (!file.isOpen()) return 0;
  world.saveSlotExists = 1;
  writeWorld(file, world);
  return file.commit() ? 1 : 0;
}

namespace {

void addSideFile(platform::ReplacingGroup& slot, const char* path, const uint8_t* bytes, size_t size) {
  if (platform::ReplacingFile* file = slot.add(path)) file->write(bytes, size);
}

void addUserLevelFile(platform::ReplacingGroup& slot, const World& world) {
  uint8_t bytes[4];
  writeI32(bytes, world.levelNumber);
  addSideFile(slot, UserLevelPath, bytes, sizeof bytes);
}

void addUserSubLevelFile(platform::ReplacingGroup& slot, const World& world) {
  uint8_t bytes[8];
  writeI32(bytes, world.subLevel);
  writeI32(bytes + 4, world.gridBombs);
  addSideFile(slot, UserSubLevelPath, bytes, sizeof bytes);
}

// The marker is replaced with the rest, so that a grid pack never stands in
// the slot without it.
void addSaveSlotMarker(platform::ReplacingGroup& slot) { addSideFile(slot, SaveSlotMarkerPath, nullptr, 0); }

SaveReport failedSave(int error) {
  return {SaveReport::Outcome::Failed, platform::failureReason(error)};
}

// The largest slot a save writes: every block and every actor with all its
// frames. A sprite world never comes near; a grid pack is far smaller.
constexpr uint64_t MaxSlotBytes =
    HeaderSize + uint64_t{MaxBlocks} * BlockRecordSize +
    uint64_t{MaxActors} * (ActorHeaderSize + uint64_t{AnimationCount} * FramesPerAnimation * FrameSize);

// A file larger than any slot in the slot's place is no saved game of ours.
// The save keeps a copy of the old slot until the new one is decided, and
// copying gigabytes (a sparse file costs nothing to make) would freeze the
// game and fill the disk: such a save is refused, and the file left alone.
bool oldSlotIsTooLarge(std::string_view path) {
  platform::File old = platform::File::open(path, platform::File::Mode::Read);
  return old.isOpen() && old.length() > static_cast<int64_t>(MaxSlotBytes);
}

}  // namespace

// A sprite-mode save leaves an earlier grid save's marker where it is: a
// version 2 file with a block and an actor is never a pack long.
SaveReport saveSlot(World& world, std::string_view path) {
  if (!world.gridMode && (world.blockCount < 1 || world.actorCount < 1)) return {};
  const platform::FolderLock lock = platform::FolderLock::take(SaveSlotLockPath);
  if (!lock.held()) return failedSave(lock.error());
  if (oldSlotIsTooLarge(path)) {
    return {SaveReport::Outcome::Failed, "the file in its place is larger than any saved game can be"};
  }
  platform::ReplacingGroup slot(SaveSlotJournalPath);
  platform::ReplacingFile* levelFile = slot.add(path);
  if (!levelFile) return failedSave(slot.error());
  writeWorld(*levelFile, world);
  addUserLevelFile(slot, world);
  if (world.gridMode) {
    addUserSubLevelFile(slot, world);
    addSaveSlotMarker(slot);
  }
  if (!slot.commit()) return failedSave(slot.error());
  world.saveSlotExists = 1;
  return {SaveReport::Outcome::Saved, {}};
}

int saveLevel(World& world, std::string_view path) {
  return saveSlot(world, path).outcome == SaveReport::Outcome::Saved ? 1 : 0;
}

// Another copy saving now rolls back its own failures; its temporaries are
// left to it.
bool recoverSaveSlot() {
  const platform::FolderLock lock = platform::FolderLock::take(SaveSlotLockPath);
  if (lock.held()) {
    platform::recoverReplacements(SaveSlotJournalPath,
                                  {SaveSlotPath, SaveSlotMarkerPath, UserLevelPath, UserSubLevelPath});
  }
  return !saveSlotIsHalfCommitted();
}

bool saveSlotIsHalfCommitted() { return platform::fileExists(SaveSlotJournalPath); }

namespace {

// A level number the rules can go on from: a positive one, as the dialog
// and the menu make them.
bool isPlayableLevelNumber(int32_t number) { return number >= 1; }

}  // namespace

// A side file shorter than its numbers leaves the missing ones as they were.
void readSaveSlotSideFiles(World& world) {
  uint8_t level[4];
  platform::File userLevel = platform::File::open(UserLevelPath, platform::File::Mode::Read);
  if (userLevel.isOpen() && userLevel.read(level, sizeof level) == sizeof level) {
    const int32_t saved = readI32(level);
    if (isPlayableLevelNumber(saved)) world.levelNumber = saved;
  }
  if (!world.gridMode) return;
  platform::File userSub = platform::File::open(UserSubLevelPath, platform::File::Mode::Read);
  if (!userSub.isOpen()) return;
  uint8_t numbers[8];
  size_t got = userSub.read(numbers, sizeof numbers);
  if (got >= 8) world.gridBombs = std::clamp(readI32(numbers + 4), 0, MaxGridBombs);
  if (got < 4) return;
  // A sub-level outside the pack keeps the board on record 0 and subLevel 0,
  // since later copies between board and pack index the pack with it.
  int32_t saved = readI32(numbers);
  if (saved >= 0 && saved < GridPackLevels) copyPackRecordToBoard(world, saved);
}

}  // namespace zandrix
