// The sprite steps in their plain form, for comparison with the game's own.
#pragma once

#include "game/shell/shell.h"
#include "game/world/world.h"

namespace zandrix::reference {

void blockFallStep(World& world, int i);
bool blockContactStep(World& world, int i);
void actorFallStep(World& world, int i);
bool touchStep(World& world, int i);  // true: the player passed the level
void monsterWalk(World& world, int i);

// The game's tick table with the steps above in place of the game's.
const TickSteps& plainTickSteps();

}  // namespace zandrix::reference
