#include "game/simulation/tick.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>

#include "game/grid/grid.h"
#include "game/sprite/block_index.h"
#include "game/sprite/sprite.h"

namespace zandrix {

namespace {

// The counts are read again before every step: steps remove records and add
// shots and bombs, which are then stepped in the same pass.
bool blockInPlay(const World& world, int i) { return i < std::min(world.blockCount, MaxBlocks); }
bool actorInPlay(const World& world, int i) { return i < std::min(world.actorCount, MaxActors); }

void prepareGoalCount(World& world) {
  if (!world.goalMode) return;
  world.boxesOnGoals = 0;
  world.goalCount = 0;
  world.boxOnGoal.fill(0);
}

void blockPass(World& world, const TickSteps& steps) {
  int i = 0;
  while (blockInPlay(world, i)) {
    if (!world.cheats.staticNoGravity) steps.blockFall(world, i);
    if (!blockInPlay(world, i)) break;
    if (!steps.blockContact(world, i)) ++i;
  }
}

// The world as it stands at the moment the rules pass the level: what the
// slot keeps and the passed menu shows, though later actors still move in
// the same pass. The last such moment of a tick counts.
std::shared_ptr<World> worldAsPassed(const World& world) {
  auto passed = std::make_shared<World>();
  copyWorld(world, *passed);
  return passed;
}

// One pass of the sprite world: the steps it runs and what the pass has come to.
struct SpritePass {
  const TickSteps& steps;
  RulesReport report;
  std::shared_ptr<World> passedWorld;

  void levelWasPassed(World& world) {
    report.levelPassed = true;
    passedWorld = worldAsPassed(world);
  }
};

// Runs the per-actor steps in order; true when the control step removed
// actors, so that index i is looked at again. An exit touched by the player
// passes the level as the world stands at that moment.
bool actorSteps(World& world, SpritePass& pass, int i) {
  const TickSteps& steps = pass.steps;
  if (!actorInPlay(world, i)) return true;
  steps.actorFall(world, i);
  if (!actorInPlay(world, i)) return true;
  steps.frame(world, i);
  if (!actorInPlay(world, i)) return true;
  if (steps.touch(world, i)) pass.levelWasPassed(world);
  if (!actorInPlay(world, i)) return true;
  steps.monsterWalk(world, i);
  if (!actorInPlay(world, i)) return true;
  return steps.control(world, i);
}

void actorPass(World& world, SpritePass& pass) {
  int i = 0;
  while (actorInPlay(world, i)) {
    if (!actorSteps(world, pass, i)) ++i;
  }
}

// Every goal square covered by a pushable block passes the level; a level
// without goal squares thus passes on its first tick.
void goalCheck(World& world, SpritePass& pass) {
  if (world.goalMode && world.boxesOnGoals == world.goalCount) {
    pass.steps.levelPassed(world);
    pass.levelWasPassed(world);
  }
}

void spriteStep(World& world, const TickSteps& steps, TickReport& report) {
  const bool deadBefore = world.playerDead;
  SpritePass pass{steps, {}, nullptr};
  prepareGoalCount(world);
  blockPass(world, steps);
  actorPass(world, pass);
  goalCheck(world, pass);
  pass.report.playerDied = !deadBefore && world.playerDead;
  report.rules = pass.report;
  report.passedWorld = std::move(pass.passedWorld);
}

void gridTick(World& world, const TickSteps& steps, TickReport& report) {
  report.rules = steps.gridStep(world);
  if (report.rules.levelPassed) report.passedWorld = worldAsPassed(world);
}

// A frame on every (frameSkip + 1)-th tick; the simulation keeps its pace.
bool frameDue(World& world) {
  if (world.levelPassed) return false;
  if (world.renderCountdown > 0) {
    --world.renderCountdown;
    return false;
  }
  world.renderCountdown = world.frameSkip;
  return true;
}

}  // namespace

const TickSteps& gameTickSteps() {
  static const TickSteps steps{gridStep,  blockFallStep, blockContactStep, actorFallStep, frameStep,
                               touchStep, monsterWalk,   controlStep,      levelPassedSequence};
  return steps;
}

// The game's own steps share one block index through the tick.
TickReport tick(World& world, uint32_t now) {
  BlockIndexScope blockIndex(world);
  return tick(world, now, gameTickSteps());
}

TickReport tick(World& world, uint32_t now, const TickSteps& steps) {
  // The list holds what one tick did: the last one's events have been read.
  world.events.clear();
  world.now = now;
  // Counted with wrap-around: a run of years must not overflow the count.
  world.tickCount = static_cast<int32_t>(static_cast<uint32_t>(world.tickCount) + 1u);
  TickReport report;
  if (world.gridMode) {
    gridTick(world, steps, report);
  } else {
    spriteStep(world, steps, report);
  }
  world.started = 1;
  report.frameDue = frameDue(world);
  return report;
}

}  // namespace zandrix
