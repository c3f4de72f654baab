// The tick: one step of the world's rules, and the pace at which frames are
// composed. It changes only the World and reports what happened; whoever
// runs it (the shell, the tools, the benches and tests) draws and answers.
#pragma once

#include <cstdint>
#include <memory>

#include "game/world/report.h"
#include "game/world/world.h"

namespace zandrix {

// The steps a tick runs, in the order it runs them. The game's own steps are
// gameTickSteps(); a tick over another table lets the order be watched.
struct TickSteps {
  RulesReport (*gridStep)(World&) = nullptr;
  void (*blockFall)(World&, int) = nullptr;
  bool (*blockContact)(World&, int) = nullptr;  // true: block i was removed
  void (*actorFall)(World&, int) = nullptr;
  void (*frame)(World&, int) = nullptr;
  bool (*touch)(World&, int) = nullptr;  // true: the player passed the level
  void (*monsterWalk)(World&, int) = nullptr;
  bool (*control)(World&, int) = nullptr;  // true: actors were removed
  void (*levelPassed)(World&) = nullptr;
};
const TickSteps& gameTickSteps();

// What a tick came to: what the rules report, whether this tick's picture
// is due (every frameSkip + 1-th tick while the level is not passed), and,
// when the level was passed, the world as it stood at that moment (the last
// one of the tick): later actors still move in the same pass, but the slot
// keeps and the passed menu shows the world as it was passed.
struct TickReport {
  RulesReport rules;
  bool frameDue = false;
  std::shared_ptr<World> passedWorld;
};

// One step of the world at the layer's clock `now` (stored in the World for
// the death time and the dead banner).
TickReport tick(World& world, uint32_t now);
TickReport tick(World& world, uint32_t now, const TickSteps& steps);

}  // namespace zandrix
