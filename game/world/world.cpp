/*
 * Keeps 32 x 32 pictures in copy-on-write stores and provides the cheat lookup, resets and full
 * copy of the World. Each store holds the same pixels column by column, row by row in drawn
 * colours, and as opaque masks, so every write has to update all three. Picture copies share a
 * store until setPixel changes one, which is why copying a world's records does not duplicate
 * their pixels.
 */
#include "game/world/world.h"

#include <algorithm>

namespace zandrix {

namespace {

// Red from the low byte to bits 16-23 and blue the other way.
uint32_t drawnForm(uint32_t pixel) {
  if (!isOpaque(pixel)) return Picture::TransparentDrawn;
  // For example, 0xFF112233 becomes 0x00332211. The top byte of an opaque result is 0, so it can
  // never equal TransparentDrawn.
  return ((pixel & 0xFFu) << 16) | (pixel & 0xFF00u) | ((pixel >> 16) & 0xFFu);
}

}  // namespace

Picture::Storage& Picture::ownStorage() {
  // Needs a store to exist, since data_ is dereferenced; setPixel creates one first.
  if (data_.use_count() > 1) data_ = std::make_shared<Storage>(*data_);
  // Only this Picture holds the store now, and it was made non-const.
  return const_cast<Storage&>(*data_);
}

void Picture::setPixel(int column, int row, uint32_t value) {
  if (!data_) {
    if (value == 0) return;
    auto fresh = std::make_shared<Storage>();
    fresh->columns.fill(0);
    // Zero would read as opaque black in the drawn form, so untouched pixels need the transparent
    // marker.
    fresh->rows.fill(TransparentDrawn);
    fresh->opaque.fill(0);
    data_ = std::move(fresh);
  }
  Storage& storage = ownStorage();
  // Column 2, row 3 goes to columns[67], rows[98] and bit 2 of opaque[3].
  storage.columns[static_cast<size_t>(column * 32 + row)] = value;
  storage.rows[static_cast<size_t>(row * 32 + column)] = drawnForm(value);
  const uint32_t bit = 1u << column;
  uint32_t& mask = storage.opaque[static_cast<size_t>(row)];
  mask = isOpaque(value) ? mask | bit : mask & ~bit;
}

void Picture::assign(const Sprite32& pixels) {
  // Tests for zero, not opacity: a coloured pixel with a zero top byte is still stored, though it
  // draws as transparent.
  bool allZero = std::all_of(pixels.begin(), pixels.end(), [](uint32_t p) { return p == 0; });
  if (allZero) {
    data_.reset();
    return;
  }
  auto fresh = std::make_shared<Storage>();
  fresh->columns = pixels;
  fresh->opaque.fill(0);
  for (size_t c = 0; c < 32; ++c) {
    for (size_t r = 0; r < 32; ++r) {
      const uint32_t p = pixels[c * 32 + r];
      fresh->rows[r * 32 + c] = drawnForm(p);
      if (isOpaque(p)) fresh->opaque[r] |= 1u << c;
    }
  }
  data_ = std::move(fresh);
}

bool Picture::samePixels(const Picture& other) const {
  if (data_ == other.data_) return true;
  if (!data_ || !other.data_) return false;
  // The columns alone decide, because the rows and masks are derived from them.
  return data_->columns == other.data_->columns;
}

const Picture& Animation::picture(int index) const {
  static const Picture transparent;
  if (index < 0 || index > LastFrameIndex) return transparent;
  return frames[static_cast<size_t>(index)];
}

namespace {
// The order must match cheatNames, as one index serves both; at() does not check its range.
constexpr int Cheats::*cheatFields[Cheats::Count] = {
    &Cheats::staticNoGravity, &Cheats::monstersNoGravity, &Cheats::playerNoGravity,
    &Cheats::monstersNoDead,  &Cheats::playerNoDead,      &Cheats::monstersNoClip,
    &Cheats::playerNoClip,    &Cheats::noLimitBomb,       &Cheats::noLimitPatrons,
};
constexpr const char* cheatNames[Cheats::Count] = {
    "staticNoGravity", "monstersNoGravity", "playerNoGravity", "monstersNoDead", "playerNoDead",
    "monstersNoClip",  "playerNoClip",      "noLimitBomb",     "noLimitPatrons",
};
}  // namespace

int& Cheats::at(int index) { return this->*cheatFields[index]; }
int Cheats::at(int index) const { return this->*cheatFields[index]; }
const char* Cheats::name(int index) { return cheatNames[index]; }

bool Cheats::any() const {
  for (int i = 0; i < Count; ++i) {
    if (at(i) != 0) return true;
  }
  return false;
}

void World::clearCellMarks() {
  cellMarks.fill(0);
  hitColumn = -1;
  hitRow = -1;
}

void World::releaseRecords() {
  for (auto& b : blocks) b.reset();
  for (auto& a : actors) a.reset();
}

void World::setUpEmptyWorld() {
  releaseRecords();
  fileVersion = 0;
  blockCount = 0;
  actorCount = 0;
  // block(0) and actor(0) can still be dereferenced although both counts are 0.
  blocks[0] = std::make_unique<Block>();
  actors[0] = std::make_unique<Actor>();
}

void World::resetForStart() { *this = World{}; }

void copyWorld(const World& from, World& to) {
  static_cast<LevelModes&>(to) = from;
  static_cast<GridBoard&>(to) = from;
  static_cast<Session&>(to) = from;
  static_cast<TickState&>(to) = from;
  // This assignment also drops the target's block index, which described its old blocks.
  static_cast<SpriteWorking&>(to) = from;
  static_cast<GridWorking&>(to) = from;
  static_cast<TickEvents&>(to) = from;
  // Fields outside the groups are copied by name, so a new one must be added here.
  to.keys = from.keys;
  to.cheats = from.cheats;
  to.rng = from.rng;
  to.levelNumber = from.levelNumber;
  to.fileVersion = from.fileVersion;
  to.blockCount = from.blockCount;
  to.actorCount = from.actorCount;
  for (size_t k = 0; k < from.blocks.size(); ++k) {
    to.blocks[k] = from.blocks[k] ? std::make_unique<Block>(*from.blocks[k]) : nullptr;
  }
  for (size_t k = 0; k < from.actors.size(); ++k) {
    to.actors[k] = from.actors[k] ? std::make_unique<Actor>(*from.actors[k]) : nullptr;
  }
}

}  // namespace zandrix
