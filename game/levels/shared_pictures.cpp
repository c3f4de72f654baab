// Identical pictures of a level are stored once: level files hold a picture
// per record, and a level of many blocks mostly repeats a few of them.
#include <algorithm>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "game/levels/levels.h"

namespace zandrix {

namespace {

size_t contentHash(const Picture& picture) {
  const Sprite32& pixels = *picture.data();
  return std::hash<std::string_view>{}(
      std::string_view(reinterpret_cast<const char*>(pixels.data()), sizeof pixels));
}

class PictureStore {
 public:
  // Makes the picture read from the first stored one with the same pixels.
  void share(Picture& picture) {
    if (picture.empty()) return;
    std::vector<const Picture*>& candidates = stored_[contentHash(picture)];
    for (const Picture* candidate : candidates) {
      if (candidate->samePixels(picture)) {
        picture = *candidate;
        return;
      }
    }
    candidates.push_back(&picture);
  }

 private:
  std::unordered_map<size_t, std::vector<const Picture*>> stored_;
};

}  // namespace

void sharePictures(World& world) {
  PictureStore store;
  const int blocks = std::clamp(world.blockCount, 0, MaxBlocks);
  for (int i = 0; i < blocks; ++i) {
    if (world.blocks[static_cast<size_t>(i)]) store.share(world.block(i).image);
  }
  const int actors = std::clamp(world.actorCount, 0, MaxActors);
  for (int i = 0; i < actors; ++i) {
    if (!world.actors[static_cast<size_t>(i)]) continue;
    for (Animation& animation : world.actor(i).animations) {
      for (Picture& frame : animation.frames) store.share(frame);
    }
  }
}

}  // namespace zandrix
