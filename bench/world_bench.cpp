// How long a composed frame and a simulated tick take on a full sprite world,
// and a grid frame and step on a busy board.
#include <benchmark/benchmark.h>

#include <memory>

#include "game/grid/grid.h"
#include "game/render/render.h"
#include "game/shell/shell.h"
#include "game/world/world.h"
#include "tests/support/fake_platform.h"

namespace zandrix {
namespace {

void fillPicture(Picture& picture, uint32_t colour) {
  Sprite32 pixels{};
  for (int c = 4; c < 28; ++c) {
    for (int r = 2; r < 32; ++r) pixels[static_cast<size_t>(c * 32 + r)] = colour;
  }
  picture.assign(pixels);
}

// 1024 blocks in a grid over the play area and 128 actors walking on them.
std::unique_ptr<World> fullSpriteWorld() {
  auto world = std::make_unique<World>();
  world->blockCount = MaxBlocks;
  for (int i = 0; i < MaxBlocks; ++i) {
    auto block = std::make_unique<Block>();
    block->x = static_cast<int16_t>((i % 32) * 20);
    block->y = static_cast<int16_t>(96 + (i / 32) * 12);
    fillPicture(block->image, 0xFF2080C0u + static_cast<uint32_t>(i));
    block->right = 27;
    block->bottom = 31;
    block->left = 4;
    block->top = 2;
    world->blocks[static_cast<size_t>(i)] = std::move(block);
  }
  world->actorCount = MaxActors;
  for (int i = 0; i < MaxActors; ++i) {
    auto actor = std::make_unique<Actor>();
    actor->kind = i < 2 ? Player : Monster;
    actor->health = 100;
    actor->x = static_cast<int16_t>((i % 16) * 40);
    actor->y = static_cast<int16_t>((i / 16) * 8);
    actor->exitsSeen = -1;
    for (Animation& animation : actor->animations) {
      fillPicture(animation.frames[0], 0xFF30C040u);
      animation.left = 4;
      animation.top = 2;
      animation.right = 27;
      animation.bottom = 31;
    }
    world->actors[static_cast<size_t>(i)] = std::move(actor);
  }
  return world;
}

void BM_ComposeSpriteFrame(benchmark::State& state) {
  testing::FakePlatform fake;
  loadIconBitmaps();
  auto world = fullSpriteWorld();
  for (auto _ : state) {
    composeFrame(*world);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ComposeSpriteFrame)->Unit(benchmark::kMillisecond);

void BM_SpriteTick(benchmark::State& state) {
  testing::FakePlatform fake;
  loadIconBitmaps();
  auto world = fullSpriteWorld();
  world->frameSkip = 1000;  // the simulation alone
  world->renderCountdown = 1000;
  for (auto _ : state) {
    tick(*world);
    world->renderCountdown = 1000;
  }
}
BENCHMARK(BM_SpriteTick)->Unit(benchmark::kMillisecond);

std::unique_ptr<World> busyGridWorld() {
  auto world = std::make_unique<World>();
  world->gridMode = 1;
  world->setUpEmptyWorld();
  Random rng;
  rng.seed(7);
  for (int i = 0; i < GridCells; ++i) world->board[static_cast<size_t>(i)] = static_cast<uint8_t>(rng.draw() % 26);
  return world;
}

void BM_ComposeGridFrame(benchmark::State& state) {
  testing::FakePlatform fake;
  loadIconBitmaps();
  auto world = busyGridWorld();
  for (auto _ : state) composeFrame(*world);
}
BENCHMARK(BM_ComposeGridFrame)->Unit(benchmark::kMicrosecond);

void BM_GridFullStep(benchmark::State& state) {
  testing::FakePlatform fake;
  auto world = busyGridWorld();
  world->cheats.playerNoDead = 1;
  for (auto _ : state) {
    world->gridDivider = 0;
    world->gridPhase = 2;  // every measured step is a full step
    gridStep(*world);
    if (world->levelPassed) world->levelPassed = world->paused = world->menuShown = 0;
  }
}
BENCHMARK(BM_GridFullStep)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zandrix
