/*
 * Converts between the raw bytes of a native level file and the Block, Actor and Animation
 * records. Versions 1 and 2 can both be decoded, but only version 2 is encoded. LevelReader
 * supplies the bytes in file order and fills with zeros past the end, so the decoders need no
 * length checks. The decoders also overwrite bounds and counters that must not carry over from the
 * file, while the frame range helpers settle how many frames a reader has to consume to stay in
 * step.
 */
#include "game/levels/level_format.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace zandrix::levelformat {

void decodeSprite(const uint8_t* bytes, Sprite32& pixels) {
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = readU32(bytes + 4 * i);
}

void encodeSprite(const Picture& picture, uint8_t* bytes) {
  for (int i = 0; i < 1024; ++i) writeU32(bytes + 4 * i, picture.at(i));
}

// Nothing is checked here: counts can come out negative or huge, and the caller must reject or cut
// them.
Header decodeHeader(const uint8_t* bytes) {
  return Header{readI32(bytes), readI32(bytes + 4), readI32(bytes + 8)};
}

void encodeHeader(const Header& header, uint8_t* bytes) {
  writeI32(bytes, header.version);
  writeI32(bytes + 4, header.blockCount);
  writeI32(bytes + 8, header.actorCount);
}

namespace {

// The stored values are ignored in favour of the whole 32 by 32 picture, with inclusive edges;
// computeOpaqueBounds narrows this later in a load.
void replaceBlockBounds(Block& block) {
  block.left = 0;
  block.top = 0;
  block.right = 31;
  block.bottom = 31;
  block.falling = 0;
}

// Version 1 keeps each number in a 32-bit word. The low bytes come first, so the upper ones are
// dropped: a word of 65537 reads as 1.
int16_t low16(const uint8_t* word) { return readI16(word); }
uint8_t low8(const uint8_t* word) { return word[0]; }

}  // namespace

void decodeBlockScalars(const uint8_t* record, Block& block) {
  block.x = readI16(record);
  block.y = readI16(record + 2);
  block.flags = readU32(record + 4);
  block.targetX = readI16(record + 8);
  block.targetY = readI16(record + 10);
  replaceBlockBounds(block);
}

void decodeOldBlockScalars(const uint8_t* record, Block& block) {
  block.x = low16(record);
  block.y = low16(record + 4);
  block.flags = readU32(record + 8);
  block.targetX = low16(record + 12);
  block.targetY = low16(record + 16);
  replaceBlockBounds(block);
}

void encodeBlockRecord(const Block& block, uint8_t* record) {
  // Bytes 4113 to 4115 belong to no field; clearing first keeps leftovers of the caller's buffer
  // out of the file.
  std::memset(record, 0, BlockRecordSize);
  writeI16(record, block.x);
  writeI16(record + 2, block.y);
  writeU32(record + 4, block.flags);
  writeI16(record + 8, block.targetX);
  writeI16(record + 10, block.targetY);
  encodeSprite(block.image, record + 12);
  record[4108] = block.left;
  record[4109] = block.top;
  record[4110] = block.right;
  record[4111] = block.bottom;
  record[4112] = block.falling;
}

void decodeActorHeader(const uint8_t* header, Actor& actor) {
  actor.x = readI16(header);
  actor.y = readI16(header + 2);
  actor.health = readI16(header + 4);
  actor.exitsSeen = readI16(header + 6);
  actor.dyingTicks = readI16(header + 8);
  actor.kind = header[10];
  actor.bombs = header[11];
  actor.bombs2 = header[12];
  actor.bombs3 = header[13];
  actor.patrons = header[14];
  actor.anim = header[15];
  actor.animCountdown = readI16(header + 16);
  actor.falling = header[18];
  actor.animPeriod = header[19];
  actor.stepLatch = readI16(header + 20);
  for (int k = 0; k < AnimationCount; ++k) {
    // Six entries of 7 bytes from offset 22 end exactly at 64, the header size.
    const uint8_t* entry = header + AnimationHeaderOffset + 7 * k;
    Animation& animation = actor.animations[static_cast<size_t>(k)];
    animation.left = entry[0];
    animation.top = entry[1];
    animation.right = entry[2];
    animation.bottom = entry[3];
    animation.firstFrame = entry[4];
    animation.lastFrame = entry[5];
    animation.frame = entry[6];
  }
  // Must follow the loop, which has just filled in the stored frame counters and bounds that this
  // replaces.
  replaceTransientActorFields(actor);
}

// Transient fields keep their file values here. The caller replaces them after the animation
// words, which would otherwise bring the stored ones back.
void decodeOldActorHead(const uint8_t* head, Actor& actor) {
  // The old head keeps kind third, before health.
  actor.x = low16(head);
  actor.y = low16(head + 4);
  actor.kind = low8(head + 8);
  actor.health = low16(head + 12);
  actor.exitsSeen = low16(head + 16);
  actor.dyingTicks = low16(head + 20);
  actor.bombs = low8(head + 24);
  actor.bombs2 = low8(head + 28);
  actor.bombs3 = low8(head + 32);
  actor.patrons = low8(head + 36);
  actor.anim = low8(head + 40);
  actor.animCountdown = low16(head + 44);
  actor.falling = low8(head + 48);
  actor.animPeriod = low8(head + 52);
  actor.stepLatch = low16(head + 56);
}

void decodeOldAnimationWords(const uint8_t* words, Animation& animation) {
  animation.left = low8(words);
  animation.top = low8(words + 4);
  animation.right = low8(words + 8);
  animation.bottom = low8(words + 12);
  animation.firstFrame = low8(words + 16);
  animation.lastFrame = low8(words + 20);
  animation.frame = low8(words + 24);
}

// Kind and frame ranges go out exactly as held in memory; writeActor then patches those bytes for
// the file.
void encodeActorHeader(const Actor& actor, uint8_t* header) {
  std::memset(header, 0, ActorHeaderSize);
  writeI16(header, actor.x);
  writeI16(header + 2, actor.y);
  writeI16(header + 4, actor.health);
  writeI16(header + 6, actor.exitsSeen);
  writeI16(header + 8, actor.dyingTicks);
  header[10] = actor.kind;
  header[11] = actor.bombs;
  header[12] = actor.bombs2;
  header[13] = actor.bombs3;
  header[14] = actor.patrons;
  header[15] = actor.anim;
  writeI16(header + 16, actor.animCountdown);
  header[18] = actor.falling;
  header[19] = actor.animPeriod;
  writeI16(header + 20, actor.stepLatch);
  for (int k = 0; k < AnimationCount; ++k) {
    uint8_t* entry = header + AnimationHeaderOffset + 7 * k;
    const Animation& animation = actor.animations[static_cast<size_t>(k)];
    entry[0] = animation.left;
    entry[1] = animation.top;
    entry[2] = animation.right;
    entry[3] = animation.bottom;
    entry[4] = animation.firstFrame;
    entry[5] = animation.lastFrame;
    entry[6] = animation.frame;
  }
}

// Each coordinate is judged alone and reset rather than clamped: x = 700 becomes 0, not 672, and y
// is kept.
void forcePositionIntoRange(int16_t& x, int16_t& y) {
  if (x < -32 || x > 672) x = 0;
  if (y < -32 || y > 512) y = 0;
}

void repairFrameRange(Animation& animation) {
  if (animation.firstFrame > LastFrameIndex) animation.firstFrame = LastFrameIndex;
  if (animation.lastFrame < animation.firstFrame) {
    animation.lastFrame = static_cast<uint8_t>(animation.firstFrame + 1);
  }
  // Has to come last, since the step above can overshoot: a range of 63..10 becomes 63..64 and
  // then 63..63.
  if (animation.lastFrame > LastFrameIndex) animation.lastFrame = LastFrameIndex;
}

int storedFrameCount(const Animation& animation) { return animation.lastFrame + 1; }

uint64_t framesAfterActorHeader(const uint8_t* header) {
  uint64_t frames = 0;
  for (int k = 0; k < AnimationCount; ++k) {
    const uint8_t* entry = header + AnimationHeaderOffset + 7 * k;
    Animation range;
    range.firstFrame = entry[4];
    range.lastFrame = entry[5];
    // Mirrors readActor, which repairs animation 0 before reading its frames. A stored 5..2
    // becomes 5..6 and so counts 7 frames; without this, skipping would lose the start of the next
    // actor.
    if (k == 0) repairFrameRange(range);
    frames += static_cast<uint64_t>(storedFrameCount(range));
  }
  return frames;
}

// Apply only after the frames are consumed, because the count depends on the raw lastFrame: 99
// means 100 frames in the file. The order of the two ends is not repaired, so 40..10 stays.
void clampFrameRange(Animation& animation) {
  animation.firstFrame = std::min<uint8_t>(animation.firstFrame, LastFrameIndex);
  animation.lastFrame = std::min<uint8_t>(animation.lastFrame, LastFrameIndex);
}

void replaceTransientActorFields(Actor& actor) {
  actor.exitsSeen = -1;
  actor.dyingTicks = 0;
  actor.anim = 0;
  actor.animCountdown = 0;
  actor.falling = 0;
  Animation& first = actor.animations[0];
  first.left = 0;
  first.top = 0;
  first.right = 31;
  first.bottom = 31;
  // Every animation restarts at frame 0, but only the first has its bounds replaced here.
  for (Animation& animation : actor.animations) animation.frame = 0;
}

void LevelReader::read(uint8_t* buffer, size_t size) {
  size_t got = exhausted_ ? 0 : file_.read(buffer, size);
  // A read that ends exactly at the end of the file is not short, so exhausted_ is set only by the
  // next request.
  if (got < size) {
    exhausted_ = true;
    std::memset(buffer + got, 0, size - got);
  }
}

void LevelReader::skip(uint64_t size) {
  if (exhausted_ || size == 0) return;
  if (file_.skip(size) < size) exhausted_ = true;
}

void LevelReader::readFrame(Picture& picture) {
  // A frame the file no longer holds stays transparent and costs nothing.
  if (exhausted_) return;
  // If the file ends inside this frame, the pixels already read are kept and the rest become zero.
  read(frameBytes_, FrameSize);
  decodeSprite(frameBytes_, framePixels_);
  picture.assign(framePixels_);
}

namespace {
// One budget shared by blocks and actors; negative means no limit. At 0 it stays there, so every
// later allocation throws too until it is set again.
int allocationsLeft = -1;

void takeAllocation() {
  if (allocationsLeft < 0) return;
  if (allocationsLeft == 0) throw std::bad_alloc();
  --allocationsLeft;
}
}  // namespace

std::unique_ptr<Block> allocateBlock() {
  takeAllocation();
  return std::make_unique<Block>();
}

std::unique_ptr<Actor> allocateActor() {
  takeAllocation();
  return std::make_unique<Actor>();
}

void exhaustRecordMemoryAfter(int allocations) { allocationsLeft = allocations; }

}  // namespace zandrix::levelformat
