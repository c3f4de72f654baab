/*
 * Plays short games through whole ticks, so that keys, gravity, touching, pushing, shots, bombs
 * and monsters act on each other as they do in play. Each test builds its own world, holds keys or
 * places monsters, runs a set number of ticks and then reads the outcome. Many expectations are
 * exact tick counts or pixels, so changing the order of steps within a tick, or a speed, shifts
 * them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/sprite/sprite_fixture.h"

namespace zandrix::testing {
namespace {

// A floor of solid blocks whose top row is 132: actors of a full cell stand at y 100.
void addFloor(SpriteWorld& s) {
  // In side view an unsupported actor sinks a pixel per tick, so walking tests need this row
  // underfoot.
  for (int x = 0; x < PlayWidth; x += 32) s.addBlock(x, 132, 0);
}

TEST(Scenario, WalkingIntoTheExitPassesTheLevel) {
  ScratchFolder folder;
  SpriteWorld s;
  addFloor(s);
  s.addBlock(200, 100, Exit);
  int p = s.addActor(Player, 100, 100);
  // Switched on only so that the check below can show that passing a level clears the cheats.
  s.w.cheats.monstersNoClip = 1;
  s.hold(keyRight);
  // More ticks than needed: 68 steps bring the player's right edge from 131 to 199, beside the
  // exit at 200. Passing pauses the game, which is why the tick count stays at 69.
  s.ticks(200);
  EXPECT_EQ(s.w.levelPassed, 1);
  EXPECT_EQ(s.w.paused, 1);
  EXPECT_EQ(s.w.menuShown, 1);
  EXPECT_FALSE(s.w.cheats.any());
  // The touch step of tick 69 finds the player's right edge beside the exit.
  EXPECT_EQ(s.w.tickCount, 69);
  EXPECT_EQ(s.actor(p).x, 168);
  EXPECT_EQ(s.actor(p).falling, 0);
}

TEST(Scenario, AGoalLevelPassesWhenItsLastGoalSquareIsCovered) {
  ScratchFolder folder;
  SpriteWorld s;
  s.w.goalMode = 1;
  // A goal square needs both flags together, and goalMode must be on.
  constexpr uint32_t Goal = ActorPass | BlockPass;
  s.addBlock(400, 300, Goal);
  s.addBlock(400, 300, Pushable);  // already covered
  s.addBlock(200, 100, Goal);
  s.addBlock(132, 100, Pushable);
  int p = s.addActor(Player, 100, 100);
  s.hold(keyRight);
  s.ticks(36);
  EXPECT_EQ(s.w.levelPassed, 0);
  // Still 2 after 36 ticks, so the count starts afresh each tick instead of adding up.
  EXPECT_EQ(s.w.goalCount, 2);
  EXPECT_EQ(s.w.boxesOnGoals, 1);
  EXPECT_EQ(s.block(3).x, 168) << "the box is now within a pixel of the goal";
  // The box at 168 reaches column 199, next to the goal at 200. Contact within one pixel already
  // counts as covering, so it need not stand on the square.
  s.tick();
  EXPECT_EQ(s.w.boxesOnGoals, 2);
  EXPECT_EQ(s.w.levelPassed, 1);
  EXPECT_EQ(s.w.paused, 1);
  EXPECT_EQ(s.actor(p).x, 137);
}

TEST(Scenario, AMonsterWalksIntoThePlayerAndKillsIt) {
  SpriteWorld s;
  // A recognisable clock value, so that deathTime can be traced to it.
  s.w.now = 424242;
  addFloor(s);
  int p = s.addActor(Player, 300, 100);
  int m = s.addMonster(100, 100);
  s.w.rng.seed(1);
  // The monster has 168 free columns to cross, 132 to 299, so 300 ticks are ample for the walk and
  // the kill.
  s.ticks(300);
  EXPECT_EQ(s.w.playerDead, 1);
  EXPECT_EQ(s.w.deathTime, 424242u);
  EXPECT_EQ(s.actor(p).health, 0);
  EXPECT_EQ(s.actor(p).anim, 5);
  // The first tick turned the monster towards the player; it stopped at contact.
  EXPECT_EQ(s.actor(m).anim, 2);
  int16_t stoppedAt = s.actor(m).x;
  EXPECT_GE(solidRect(s.actor(m)).r + 1, 299);
  s.ticks(10);
  EXPECT_EQ(s.actor(m).x, stoppedAt) << "no monster walks while the player is dead";
  EXPECT_EQ(s.w.deathTime, 424242u);
}

TEST(Scenario, SpaceHeldThroughAFallActsOnLanding) {
  struct Case {
    int releaseAfter;  // ticks; 0 = held throughout
    bool placed;
  };
  for (const Case c : {Case{0, true}, Case{10, false}}) {
    SpriteWorld s;
    addFloor(s);
    int p = s.addActor(Player, 100, 50);
    s.actor(p).bombs = 1;
    s.hold(keySpace);
    // Falling from y 50 to 100 takes 50 ticks. Counting from 1 means a releaseAfter of 0 matches
    // no tick and the key stays down.
    for (int t = 1; t <= 50; ++t) {
      s.tick();
      if (t == c.releaseAfter) s.w.keys[keySpace] = 0;
      ASSERT_EQ(s.w.bombPlaced, 0) << "falling, tick " << t;
    }
    EXPECT_EQ(s.actor(p).y, 100);
    // The player still moved down in the 50th tick, so this is the first one in which it stands
    // and the key can act.
    s.tick();
    EXPECT_EQ(s.w.bombPlaced, c.placed ? 1 : 0);
    EXPECT_EQ(s.w.actorCount, c.placed ? 2 : 1);
    // Zero in both cases: released by hand in one, used up by placing the bomb in the other.
    EXPECT_EQ(s.w.keys[keySpace], 0);
    EXPECT_EQ(s.actor(p).bombs, c.placed ? 0 : 1);
  }
}

TEST(Scenario, TwoShotsKillAMonsterWhichDiesOverAHundredTicks) {
  SpriteWorld s;
  s.w.topDownMode = 1;
  int m = s.addMonster(100, 100);
  for (auto [x, y] : {std::pair{68, 100}, std::pair{132, 100}, std::pair{100, 68}, std::pair{100, 132}}) {
    s.addBlock(x, y, 0);  // a closed box: the monster stands still
  }
  int p = s.addActor(Player, 400, 100);
  s.actor(p).patrons = 2;
  auto fire = [&] {
    s.hold(keyLeft);
    s.hold(keyEnter);
    s.tick();
    // Releasing left keeps the player from walking on while the shot flies.
    s.w.keys[keyLeft] = 0;
  };
  fire();
  ASSERT_EQ(s.w.actorCount, 3);
  EXPECT_EQ(s.actor(2).x, 399 - 32 - 1) << "spawned in the actor pass, it flies in the same pass";
  // The shot's left edge meets the column right of the monster after 245 flights.
  s.ticks(244);
  EXPECT_EQ(s.w.actorCount, 3);
  s.tick();
  EXPECT_EQ(s.w.actorCount, 2);
  EXPECT_EQ(s.actor(m).health, 50);
  fire();
  s.ticks(250);
  EXPECT_EQ(s.actor(m).health, 0);
  EXPECT_EQ(s.actor(m).anim, 5);
  EXPECT_EQ(s.actor(p).patrons, 0);
  EXPECT_EQ(s.w.actorCount, 2) << "dying";
  s.ticks(100);
  EXPECT_EQ(s.w.actorCount, 1);
  // The monster held index 0 and the player index 1; once the monster is removed the player moves
  // down, so the old p no longer applies.
  EXPECT_EQ(s.actor(0).kind, Player);
}

// Snapshot of what the actors do, for comparing two runs.
std::vector<int> actorState(const World& w) {
  std::vector<int> state;
  for (int i = 0; i < w.actorCount; ++i) {
    const Actor& a = w.actor(i);
    state.insert(state.end(), {a.kind, a.x, a.y, a.anim, a.exitsSeen, a.stepLatch, a.health});
  }
  // The generator state and wander count expose runs that have diverged even where the actors
  // still look alike.
  state.push_back(static_cast<int>(w.rng.state));
  state.push_back(w.wanderCount);
  return state;
}

std::vector<int> runMaze(uint32_t seed) {
  SpriteWorld s;
  s.w.topDownMode = 1;
  s.w.rng.seed(seed);
  for (int x = 0; x < PlayWidth; x += 32) {
    s.addBlock(x, 0, 0);
    s.addBlock(x, 448, 0);
  }
  // Five blocks on a diagonal, from (192, 32) to (576, 416), give the monsters changing
  // surroundings that make them choose again.
  for (int y = 32; y < 448; y += 96) s.addBlock(160 + y, y, 0);
  s.addActor(Player, 600, 400);
  for (int k = 0; k < 5; ++k) s.addMonster(40 + 100 * k, 200);
  s.ticks(600);
  return actorState(s.w);
}

TEST(Scenario, TheSameSeedPlaysTheSameGame) {
  // Equal results show that nothing besides the seed steers a run; the next line shows that the
  // seed does matter.
  EXPECT_EQ(runMaze(2024), runMaze(2024));
  EXPECT_NE(runMaze(2024), runMaze(2025));
}

}  // namespace
}  // namespace zandrix::testing
