// Composing a frame must allocate nothing: every allocation of this test
// program goes through the counting operator new below.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "game/render/render.h"
#include "game/shell/shell.h"
#include "tests/render/fixtures.h"

namespace {
// Counting is on only while allocationsDuring runs its callable, so allocations by the test
// framework and the world setup stay out of the total.
bool countingAllocations = false;
int allocations = 0;

void* allocate(std::size_t size) {
  if (countingAllocations) ++allocations;
  // malloc may return null for size 0, which would be taken for exhausted memory; asking for one
  // byte avoids that.
  void* p = std::malloc(size == 0 ? 1 : size);
  if (!p) throw std::bad_alloc();
  return p;
}
}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
// Memory from the operators above comes from malloc, so every form of delete here must hand it to
// free. The sized forms ignore the size.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace zandrix {
namespace {

using testing::addActor;
using testing::addBlock;
using testing::emptyWorld;
using testing::FakePlatform;
using testing::solidPicture;
using testing::spritePixel;

// Resets the counter on each call, so results do not add up across calls.
template <typename Draw>
int allocationsDuring(Draw draw, World& world) {
  allocations = 0;
  countingAllocations = true;
  draw(world);
  countingAllocations = false;
  return allocations;
}

TEST(Allocation, ComposingAFrameAllocatesNothing) {
  FakePlatform fake;
  // Loaded before any counting starts, so what loading allocates is not charged to a frame.
  loadIconBitmaps();
  auto sprite = emptyWorld();
  addBlock(*sprite, 620, 100, solidPicture(spritePixel(255, 0, 0)));
  addActor(*sprite, 100, 100, Player, solidPicture(spritePixel(0, 255, 0)));
  addActor(*sprite, 200, 100, Player, solidPicture(spritePixel(0, 255, 0)));
  sprite->playerDead = 1;
  sprite->cheats.noLimitBomb = 1;
  auto grid = emptyWorld();
  grid->gridMode = 1;
  grid->cell(3, 3) = Ball;
  grid->cell(3, 4) = Smoke;
  auto editor = emptyWorld();
  editor->gridMode = 1;
  editor->editorTile = 2;

  // Allocations are seen at all: the counter works. The operator is called by
  // name, since a compiler may leave out a new-expression's allocation.
  EXPECT_EQ(allocationsDuring([](World&) { ::operator delete(::operator new(sizeof(int))); }, *grid),
            1);

  // The three worlds cover sprites, the grid and the grid with an editor tile chosen. Each is
  // composed unpaused, then paused, and the menu is drawn while it is still paused.
  for (World* world : {sprite.get(), grid.get(), editor.get()}) {
    auto compose = [&fake](World& w) { composeFrame(fake.surface, w); };
    EXPECT_EQ(allocationsDuring(compose, *world), 0) << "play view";
    world->paused = 1;
    EXPECT_EQ(allocationsDuring(compose, *world), 0) << "menu preview";
    auto menu = [&fake](World& w) { drawMenu(fake.surface, w); };
    EXPECT_EQ(allocationsDuring(menu, *world), 0) << "menu";
    world->paused = 0;
  }
}

}  // namespace
}  // namespace zandrix
