// The sprite steps' own pieces, for the files of game/sprite and their tests
// alone: the moves, pushes, fates, monsters, shots and bombs the public steps
// are made of.
#pragma once

#include <array>
#include <cstdint>

#include "game/sprite/sprite.h"

namespace zandrix {

// Neither goal squares nor the top-down variant: actors fall, climbing needs a ladder.
bool sideView(const World& world);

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
