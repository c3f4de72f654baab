// The sprite world: the steps the tick runs on native levels.
#pragma once

#include <array>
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
bool containsPoint(const Rect& q, int32_t x, int32_t y);

// Neither goal squares nor the top-down variant: actors fall, climbing needs a ladder.
bool sideView(const World& world);

// The per-block steps of the tick.
void blockFallStep(World& world, int i);
bool blockContactStep(World& world, int i);  // true: block i was removed

// The per-actor steps of the tick, in the order the tick runs them.
void actorFallStep(World& world, int i);
void frameStep(World& world, int i);
void touchStep(World& world, int i);
void monsterWalk(World& world, int i);
bool controlStep(World& world, int i);  // true: actors were removed

// The player's moves by the cursor keys, one pixel each.
void walkLeft(World& world, int i);
void walkRight(World& world, int i);
void moveUp(World& world, int i);
void moveDown(World& world, int i);
// Run on a pushed block after it has moved one pixel; true when it is blocked.
bool horizontalPushTest(World& world, int j);
bool verticalPushTest(World& world, int j);

// The player's fate and its stores.
void contactCheck(World& world, int i);
void deathStep(World& world, int i);
void shareStores(World& world, int i);

// The level is passed: pauses, clears the cheats, writes the save slot and
// draws the menu. Started by an Exit block and by the tick's goal check.
void levelPassedSequence(World& world);

// Monsters. The free directions are given in the order Left, Right, Up, Down.
std::array<bool, 4> monsterFreeDirections(const World& world, int i);
bool monsterTail(World& world, int i);  // true: the monster was removed

// Shots and bombs.
bool bombKey(World& world, int i);  // true: a detonation removed actors
void fireKey(World& world, int i);
bool spawnShot(World& world, int shooter, uint8_t kind);  // true: a shot was added
bool spawnBomb(World& world, int i);                      // true: a bomb was added
bool detonation(World& world);
bool shotFlight(World& world, int i);  // true: the shot was removed
bool shotBlockHit(World& world, int i, uint8_t kind);
bool shotActorHit(World& world, int i);

}  // namespace zandrix
