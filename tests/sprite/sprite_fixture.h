// Small sprite worlds built in code, and the game's own tick over them.
#pragma once

#include <memory>

#include "game/simulation/tick.h"
#include "game/sprite/sprite_local.h"
#include "game/world/world.h"
#include <gtest/gtest.h>

#include "tests/support/fake_platform.h"

namespace zandrix::testing {

// Opaque bounds of a record: first and last opaque column and row.
struct Bounds {
  uint8_t left = 0;
  uint8_t top = 0;
  uint8_t right = 31;
  uint8_t bottom = 31;
};

constexpr Bounds FullCell{};
constexpr Bounds EmptyPicture{32, 32, 0, 0};

class SpriteWorld {
 public:
  SpriteWorld() : owned_(std::make_unique<World>()), w(*owned_) {}

  int addBlock(int x, int y, uint32_t flags, Bounds bounds = FullCell) {
    int i = w.blockCount++;
    w.blocks[static_cast<size_t>(i)] = std::make_unique<Block>();
    Block& b = w.block(i);
    b.x = static_cast<int16_t>(x);
    b.y = static_cast<int16_t>(y);
    b.flags = flags;
    b.left = bounds.left;
    b.top = bounds.top;
    b.right = bounds.right;
    b.bottom = bounds.bottom;
    for (int c = bounds.left; c <= bounds.right && c < 32; ++c) {
      for (int r = bounds.top; r <= bounds.bottom && r < 32; ++r) b.image.setPixel(c, r, 0xFF808080u);
    }
    return i;
  }

  int addActor(uint8_t kind, int x, int y, Bounds bounds = FullCell, int16_t health = 100) {
    int i = w.actorCount++;
    w.actors[static_cast<size_t>(i)] = std::make_unique<Actor>();
    Actor& a = w.actor(i);
    a.kind = kind;
    a.x = static_cast<int16_t>(x);
    a.y = static_cast<int16_t>(y);
    a.health = health;
    for (Animation& animation : a.animations) {
      animation.left = bounds.left;
      animation.top = bounds.top;
      animation.right = bounds.right;
      animation.bottom = bounds.bottom;
    }
    return i;
  }

  int addMonster(int x, int y, int16_t exitsSeen = -1) {
    int i = addActor(Monster, x, y);
    w.actor(i).exitsSeen = exitsSeen;
    return i;
  }

  Block& block(int i) { return w.block(i); }
  Actor& actor(int i) { return w.actor(i); }

  void hold(KeyEntry key) { w.keys[key] = 1; }

  // One tick of the game's own (the block pass, the actor pass and the goal
  // check), at the world's clock as it stands.
  TickReport tick() { return zandrix::tick(w, w.now); }

  void ticks(int n) {
    for (int k = 0; k < n && !w.paused; ++k) tick();
  }

  FakePlatform platform;

 private:
  std::unique_ptr<World> owned_;

 public:
  World& w;
};

}  // namespace zandrix::testing

#include <chrono>
#include <filesystem>
#include <random>
#include <string>

namespace zandrix::testing {

// Runs a test inside a fresh folder holding an empty "levels", so that the
// save slot written by a passed level lands there and nowhere else.
class ScratchFolder {
 public:
  ScratchFolder() : previous_(std::filesystem::current_path()) {
    folder_ = std::filesystem::temp_directory_path() /
              ("zandrix-sprite-" + std::to_string(std::random_device{}()) + "-" +
               std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::filesystem::create_directories(folder_ / "levels");
    std::filesystem::current_path(folder_);
  }
  ~ScratchFolder() {
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

 private:
  std::filesystem::path previous_;
  std::filesystem::path folder_;
};

}  // namespace zandrix::testing
