// The tick: one step of the world, and the pace at which frames are composed.
#include <algorithm>
#include <cstdint>

#include "game/grid/grid.h"
#include "game/render/render.h"
#include "game/shell/shell.h"
#include "game/sprite/block_index.h"
#include "game/sprite/sprite.h"
#include "platform/platform.h"

namespace zandrix {

namespace {

// Clears tickBusy however the tick ends, so that an exception thrown by a
// step cannot stop every later tick.
class BusyTick {
 public:
  explicit BusyTick(World& world) : world_(world) { world_.tickBusy = 1; }
  ~BusyTick() { world_.tickBusy = 0; }
  BusyTick(const BusyTick&) = delete;
  BusyTick& operator=(const BusyTick&) = delete;

 private:
  World& world_;
};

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

// Runs the per-actor steps in order; true when the control step removed
// actors, so that index i is looked at again.
bool actorSteps(World& world, const TickSteps& steps, int i) {
  void (*const before[])(World&, int) = {steps.actorFall, steps.frame, steps.touch,
                                         steps.monsterWalk};
  for (auto step : before) {
    if (!actorInPlay(world, i)) return true;
    step(world, i);
  }
  if (!actorInPlay(world, i)) return true;
  return steps.control(world, i);
}

void actorPass(World& world, const TickSteps& steps) {
  int i = 0;
  while (actorInPlay(world, i)) {
    if (!actorSteps(world, steps, i)) ++i;
  }
}

// Every goal square covered by a pushable block passes the level; a level
// without goal squares thus passes on its first tick.
void goalCheck(World& world, const TickSteps& steps) {
  if (world.goalMode && world.boxesOnGoals == world.goalCount) steps.levelPassed(world);
}

void spriteStep(World& world, const TickSteps& steps) {
  prepareGoalCount(world);
  blockPass(world, steps);
  actorPass(world, steps);
  goalCheck(world, steps);
}

// A frame on every (frameSkip + 1)-th tick; the simulation keeps its pace.
void renderCadence(World& world, const TickSteps& steps) {
  if (world.levelPassed) return;
  if (world.renderCountdown > 0) {
    --world.renderCountdown;
    return;
  }
  world.renderCountdown = world.frameSkip;
  steps.composeFrame(world);
  platform::current().invalidate();
}

}  // namespace

const TickSteps& gameTickSteps() {
  static const TickSteps steps{gridStep,     blockFallStep, blockContactStep, actorFallStep,
                               frameStep,    touchStep,     monsterWalk,      controlStep,
                               levelPassedSequence, composeFrame};
  return steps;
}

// The game's own steps share one block index through the tick.
void tick(World& world) {
  BlockIndexScope blockIndex(world);
  tick(world, gameTickSteps());
}

void tick(World& world, const TickSteps& steps) {
  // A tick that starts inside another (from a box's nested loop) does nothing.
  if (world.tickBusy) return;
  BusyTick busy(world);
  // The list holds what one tick did: the last one's events have been read.
  world.events.clear();
  // Counted with wrap-around: a run of years must not overflow the count.
  world.tickCount = static_cast<int32_t>(static_cast<uint32_t>(world.tickCount) + 1u);
  if (world.gridMode) {
    steps.gridStep(world);
  } else {
    spriteStep(world, steps);
  }
  world.started = 1;
  renderCadence(world, steps);
}

}  // namespace zandrix
