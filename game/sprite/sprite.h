// The sprite world: the steps the tick runs on native levels.
#pragma once

#include <cstdint>

#include "game/world/world.h"

namespace zandrix {

// Inclusive pixel rectangle.
struct Rect {
  int32_t l = 0;
  int32_t t = 0;
  int32_t r = 0;
  int32_t b = 0;
};

Rect solidRect(const Block& block);
Rect solidRect(const Actor& actor);
bool spanOverlap(int32_t a1, int32_t a2, int32_t b1, int32_t b2);
Rect grown(const Rect& rect, int32_t n);
bool cornerTouch(const Rect& a, const Rect& q);

// The per-block steps of the tick.
void blockFallStep(World& world, int i);
bool blockContactStep(World& world, int i);  // true: block i was removed

// The per-actor steps of the tick, in the order the tick runs them.
void actorFallStep(World& world, int i);
void frameStep(World& world, int i);
void touchStep(World& world, int i);
void monsterWalk(World& world, int i);
bool controlStep(World& world, int i);  // true: actors were removed

void removeBlock(World& world, int i);
void removeActor(World& world, int i);

// The level is passed: pauses, clears the cheats, writes the save slot and
// draws the menu. Started by an Exit block and by the tick's goal check.
void levelPassedSequence(World& world);

}  // namespace zandrix
