#include "game/world/world.h"

#include <algorithm>

namespace zandrix {

Picture::Picture(const Picture& other)
    : data_(other.data_ ? std::make_unique<Sprite32>(*other.data_) : nullptr) {}

Picture& Picture::operator=(const Picture& other) {
  if (this != &other) {
    data_ = other.data_ ? std::make_unique<Sprite32>(*other.data_) : nullptr;
  }
  return *this;
}

void Picture::setPixel(int column, int row, uint32_t value) {
  if (!data_) {
    if (value == 0) return;
    data_ = std::make_unique<Sprite32>();
    data_->fill(0);
  }
  (*data_)[static_cast<size_t>(column * 32 + row)] = value;
}

void Picture::assign(const Sprite32& pixels) {
  bool allZero = std::all_of(pixels.begin(), pixels.end(), [](uint32_t p) { return p == 0; });
  if (allZero) {
    data_.reset();
    return;
  }
  if (!data_) data_ = std::make_unique<Sprite32>();
  *data_ = pixels;
}

const Picture& Animation::picture(int index) const {
  static const Picture transparent;
  if (index < 0 || index > LastFrameIndex) return transparent;
  return frames[static_cast<size_t>(index)];
}

namespace {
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
  blocks[0] = std::make_unique<Block>();
  actors[0] = std::make_unique<Actor>();
}

void World::resetForStart() { *this = World{}; }

}  // namespace zandrix
