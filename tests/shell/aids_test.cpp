// The play aids between the keys and the rules: a quick tap counts, Sokoban
// moves by the cell, and classic play hands the keys on exactly as pressed.
#include <memory>
#include <string>

#include "tests/shell/shell_fixture.h"

namespace zandrix::testing {
namespace {

namespace vk = platform::vk;

constexpr int Start = 64;  // the player's first column and row, on a cell boundary

class AidsTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    world.topDownMode = 1;
    player = addActor(Start, Start);
  }

  int addBlock(int x, int y, uint32_t flags) {
    const int i = world.blockCount++;
    world.blocks[static_cast<size_t>(i)] = std::make_unique<Block>();
    Block& block = world.block(i);
    block.x = static_cast<int16_t>(x);
    block.y = static_cast<int16_t>(y);
    block.flags = flags;
    block.right = 31;
    block.bottom = 31;
    return i;
  }

  int addActor(int x, int y) {
    const int i = world.actorCount++;
    world.actors[static_cast<size_t>(i)] = std::make_unique<Actor>();
    Actor& actor = world.actor(i);
    actor.kind = Player;
    actor.x = static_cast<int16_t>(x);
    actor.y = static_cast<int16_t>(y);
    actor.health = 100;
    for (Animation& animation : actor.animations) {
      animation.right = 31;
      animation.bottom = 31;
    }
    return i;
  }

  // A Sokoban level: one goal square far off keeps the level from passing.
  void sokoban() {
    world.topDownMode = 0;
    world.goalMode = 1;
    addBlock(320, 320, ActorPass | BlockPass);
  }

  void tap(uint32_t key) {
    pressKey(key);
    releaseKey(key);
  }
  void timers(int n) {
    for (int k = 0; k < n; ++k) timer();
  }
  int x() { return world.actor(player).x; }
  int y() { return world.actor(player).y; }

  int player = 0;
};

TEST_F(AidsTest, AQuickTapIsHeldForOneTickOnlyWithTheAidsOn) {
  const struct {
    const char* name;
    bool aids;
    uint32_t key;
    int dx, dy;
  } cases[] = {
      {"assisted right", true, vk::Right, 1, 0},  {"assisted down", true, vk::Down, 0, 1},
      {"assisted left", true, vk::Left, -1, 0},   {"classic right", false, vk::Right, 0, 0},
      {"classic up", false, vk::Up, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    shell.aids = PlayAids{};
    shell.aids.on = c.aids;
    world.actor(player).x = Start;
    world.actor(player).y = Start;
    tap(c.key);
    timers(3);
    EXPECT_EQ(x(), Start + c.dx);
    EXPECT_EQ(y(), Start + c.dy);
    for (size_t k = 0; k < AidedKeyCount; ++k) EXPECT_EQ(world.keys[k], 0) << k;
  }
}

TEST_F(AidsTest, AKeyHeldLongerActsAsItAlwaysHas) {
  shell.aids.on = true;
  pressKey(vk::Right);
  timers(5);
  releaseKey(vk::Right);
  EXPECT_EQ(world.keys[keyRight], 0);
  timers(3);
  EXPECT_EQ(x(), Start + 5);
}

TEST_F(AidsTest, ATapOfFireFiresOnce) {
  shell.aids.on = true;
  tap(vk::Return);
  EXPECT_EQ(world.keys[keyEnter], 1);
  timer();
  EXPECT_EQ(world.keys[keyEnter], 0);
}

TEST_F(AidsTest, InSokobanATapWalksOneWholeCell) {
  const struct {
    const char* name;
    uint32_t key;
    int x, y;
  } cases[] = {
      {"right", vk::Right, Start + CellSize, Start},
      {"left", vk::Left, Start - CellSize, Start},
      {"up", vk::Up, Start, Start - CellSize},
      {"down", vk::Down, Start, Start + CellSize},
  };
  sokoban();
  shell.aids.on = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    world.actor(player).x = Start;
    world.actor(player).y = Start;
    tap(c.key);
    timers(2 * CellSize);
    EXPECT_EQ(x(), c.x);
    EXPECT_EQ(y(), c.y);
    EXPECT_FALSE(shell.aids.walk.active);
  }
}

TEST_F(AidsTest, InSokobanAPushMovesTheCrateOneWholeCell) {
  sokoban();
  shell.aids.on = true;
  const int crate = addBlock(Start + CellSize, Start, Pushable);
  tap(vk::Right);
  timers(2 * CellSize);
  EXPECT_EQ(x(), Start + CellSize);
  EXPECT_EQ(world.block(crate).x, Start + 2 * CellSize);
  EXPECT_EQ(world.block(crate).y, Start);
}

TEST_F(AidsTest, InSokobanAWalkStopsAtAWall) {
  sokoban();
  shell.aids.on = true;
  addBlock(Start - CellSize, Start, 0);
  tap(vk::Left);
  timers(4);
  EXPECT_EQ(x(), Start);
  EXPECT_FALSE(shell.aids.walk.active);
  EXPECT_EQ(world.keys[keyLeft], 0);
}

TEST_F(AidsTest, InSokobanAHeldArrowEndsOnTheNextCellBoundary) {
  sokoban();
  shell.aids.on = true;
  pressKey(vk::Right);
  timers(40);
  releaseKey(vk::Right);
  timers(2 * CellSize);
  EXPECT_EQ(x(), Start + 2 * CellSize);
  EXPECT_EQ(x() % CellSize, 0);
}

TEST_F(AidsTest, InClassicSokobanATapMovesNothing) {
  sokoban();
  tap(vk::Right);
  timers(2 * CellSize);
  EXPECT_EQ(x(), Start);
}

TEST_F(AidsTest, F2SwitchesBetweenAssistedAndClassicPlayAndTheLayerKeepsIt) {
  pressKey(vk::F2);
  EXPECT_TRUE(shell.aids.on);
  EXPECT_TRUE(fake.assisted);
  ASSERT_EQ(fake.boxes.size(), 1u);
  EXPECT_EQ(fake.boxes.back().text.rfind("Assisted play", 0), 0u);
  EXPECT_FALSE(world.paused);

  pressKey(vk::Right);  // a walk under way is let go of by classic play
  releaseKey(vk::Right);
  pressKey(vk::F2);
  EXPECT_FALSE(shell.aids.on);
  EXPECT_FALSE(fake.assisted);
  ASSERT_EQ(fake.boxes.size(), 2u);
  EXPECT_EQ(fake.boxes.back().text.rfind("Classic play", 0), 0u);
  EXPECT_EQ(world.keys[keyRight], 0);
}

}  // namespace
}  // namespace zandrix::testing
