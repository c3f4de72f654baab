// The byte layouts of native level files, shared by the loader and the saver so
// that both agree field by field. All numbers in the files are little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "game/world/world.h"
#include "platform/files/files.h"

namespace zandrix::levelformat {

constexpr size_t HeaderSize = 12;
constexpr size_t FrameSize = 4096;
constexpr size_t BlockRecordSize = 4116;        // version 2
constexpr size_t ActorHeaderSize = 64;          // version 2, frames follow
constexpr size_t AnimationHeaderOffset = 22;    // version 2, 7 bytes per animation
constexpr size_t OldBlockRecordSize = 4136;     // version 1
constexpr size_t OldActorHeadSize = 60;         // version 1: fifteen 32-bit words
constexpr size_t OldAnimationWordsSize = 28;    // version 1: seven 32-bit words
constexpr size_t OldAnimationSize = FramesPerAnimation * FrameSize + OldAnimationWordsSize;
constexpr size_t OldActorRecordSize = OldActorHeadSize + AnimationCount * OldAnimationSize;
static_assert(OldActorRecordSize == 1573092);

// --- Little-endian numbers ---------------------------------------------------

inline uint32_t readU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
inline int32_t readI32(const uint8_t* p) { return static_cast<int32_t>(readU32(p)); }
inline int16_t readI16(const uint8_t* p) {
  return static_cast<int16_t>(static_cast<uint16_t>(p[0] | p[1] << 8));
}
inline void writeU32(uint8_t* p, uint32_t value) {
  p[0] = static_cast<uint8_t>(value);
  p[1] = static_cast<uint8_t>(value >> 8);
  p[2] = static_cast<uint8_t>(value >> 16);
  p[3] = static_cast<uint8_t>(value >> 24);
}
inline void writeI32(uint8_t* p, int32_t value) { writeU32(p, static_cast<uint32_t>(value)); }
inline void writeI16(uint8_t* p, int16_t value) {
  uint16_t bits = static_cast<uint16_t>(value);
  p[0] = static_cast<uint8_t>(bits);
  p[1] = static_cast<uint8_t>(bits >> 8);
}

// --- Pictures ------------------------------------------------------------------

void decodeSprite(const uint8_t* bytes, Sprite32& pixels);
void encodeSprite(const Picture& picture, uint8_t* bytes);

// --- Records: decoding applies the replacements of the reader ----------------

struct Header {
  int32_t version = 0;
  int32_t blockCount = 0;
  int32_t actorCount = 0;
};
Header decodeHeader(const uint8_t* bytes);
void encodeHeader(const Header& header, uint8_t* bytes);

// The picture is decoded separately (see decodeSprite); these take the scalars.
void decodeBlockScalars(const uint8_t* record, Block& block);
void decodeOldBlockScalars(const uint8_t* record, Block& block);
void encodeBlockRecord(const Block& block, uint8_t* record);

void decodeActorHeader(const uint8_t* header, Actor& actor);
void decodeOldActorHead(const uint8_t* head, Actor& actor);
void decodeOldAnimationWords(const uint8_t* words, Animation& animation);
void encodeActorHeader(const Actor& actor, uint8_t* header);

// --- Rules of the reader -------------------------------------------------------

// Loaded positions lie in x -32..672 and y -32..512 (inclusive); others become 0.
void forcePositionIntoRange(int16_t& x, int16_t& y);

// The repair of animation 0's frame range: firstFrame at most 63, lastFrame not
// below firstFrame (else firstFrame + 1), lastFrame at most 63.
void repairFrameRange(Animation& animation);

// The frames an animation's entry holds in a version 2 file: lastFrame + 1 as
// the header gives it after the repair of animation 0. For animations 1..5
// this may be up to 256.
int storedFrameCount(const Animation& animation);

// Animations 1..5 carry their frame range unrepaired in the file. The reader
// consumes every stored frame but keeps only frames 0..63, and then clamps
// firstFrame and lastFrame to 63, so that the frame step never goes beyond the
// 64 frames held and the writer never writes more than those 64.
void clampFrameRange(Animation& animation);

// The number of frames that follow a version 2 actor header in the file.
uint64_t framesAfterActorHeader(const uint8_t* header);

// The bounds and frame counters that the reader replaces in every actor.
void replaceTransientActorFields(Actor& actor);

// --- The file being read ---------------------------------------------------------

// Strictly sequential reads: what the file no longer holds reads as zero, and
// once the end is reached nothing more is asked of the file.
class LevelReader {
 public:
  explicit LevelReader(platform::File& file) : file_(file) {}
  void read(uint8_t* buffer, size_t size);
  void skip(uint64_t size);
  bool exhausted() const { return exhausted_; }

  // Reads one 4096-byte frame into picture (an all-zero frame takes no memory).
  void readFrame(Picture& picture);
  void skipFrames(uint64_t count) { skip(count * FrameSize); }

 private:
  platform::File& file_;
  bool exhausted_ = false;
  uint8_t frameBytes_[FrameSize];
  Sprite32 framePixels_;
};

// --- Records of a load -----------------------------------------------------------

// Each throws std::bad_alloc when memory is exhausted.
std::unique_ptr<Block> allocateBlock();
std::unique_ptr<Actor> allocateActor();

// Makes memory run out for tests: the record allocations after the next
// `allocations` ones throw std::bad_alloc. A negative value (the default)
// restores normal allocation.
void exhaustRecordMemoryAfter(int allocations);

}  // namespace zandrix::levelformat
