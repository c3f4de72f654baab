// Small grid worlds built in code for the grid world's tests.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

#include "game/grid/grid_local.h"
#include "game/world/world.h"
#include "tests/support/fake_platform.h"

namespace zandrix::gridtest {

struct Placement {
  int row;
  int column;
  uint8_t tile;
};

class GridWorldTest : public ::testing::Test {
 protected:
  GridWorldTest() : worldStore(std::make_unique<World>()), world(*worldStore) {
    world.gridMode = 1;
  }

  void place(std::initializer_list<Placement> placements) {
    for (const Placement& p : placements) world.cell(p.row, p.column) = p.tile;
  }

  void expectTiles(std::initializer_list<Placement> expected) {
    for (const Placement& p : expected) {
      EXPECT_EQ(static_cast<int>(world.cell(p.row, p.column)), static_cast<int>(p.tile))
          << "cell (" << p.row << ", " << p.column << ")";
    }
  }

  // Steps the world once, whatever the divider says: a full step or one in
  // which only the player and the StarEnemies act.
  RulesReport fullStep() {
    world.gridDivider = 0;
    world.gridPhase = 2;
    return gridStep(world);
  }
  void partialStep() {
    world.gridDivider = 0;
    world.gridPhase = 0;
    gridStep(world);
  }

  uint8_t& needed() { return world.infotronsNeeded(); }

  zandrix::testing::FakePlatform platform;
  std::unique_ptr<World> worldStore;
  World& world;
};

// A seed whose first draw, modulo 4, is k.
inline uint32_t seedDrawing(int k) {
  for (uint32_t seed = 1;; ++seed) {
    Random probe;
    probe.seed(seed);
    if (probe.draw() % 4 == k) return seed;
  }
}

}  // namespace zandrix::gridtest
