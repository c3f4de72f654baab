// The play aids: quick taps that count and Sokoban by the cell. They work on
// the key table between the player and the rules, never inside the rules, and
// "Classic play" turns them all off, so that the keys reach the rules exactly
// as they were pressed.
#pragma once

#include <array>
#include <cstdint>

#include "game/world/world.h"

namespace zandrix {

// The key table entries the aids look after: the arrows, Space and Enter.
constexpr int AidedKeyCount = keyEnter + 1;

// A tap of an arrow in a goal-mode level walks on to the next cell boundary.
constexpr int32_t CellSize = 32;

// The arrow held for the player after its release, until the player arrives
// at `target` on the arrow's axis or stands still for a tick.
struct CellWalk {
  bool active = false;
  KeyEntry entry = keyLeft;
  int32_t target = 0;
  int32_t last = 0;
  // Pushing a crate: the walk then ends when the crate, not the player,
  // comes to a cell boundary, since the player's body is narrower than a cell
  // and would leave the crate short of it.
  bool pushing = false;
  // Begun in a level already under way: a load or restart since ends it.
  bool begunInPlay = false;
};

struct PlayAids {
  bool on = false;
  // Pressed since a tick last read the key table.
  std::array<bool, AidedKeyCount> unread{};
  // Released before a tick had read them: released once one has.
  std::array<bool, AidedKeyCount> releaseWhenRead{};
  // Where the player stood on the arrow's axis as each arrow went down.
  std::array<int32_t, AidedKeyCount> pressedAt{};
  CellWalk walk;
};

// What the aids note of the world before a tick, to judge after it whether
// the rules read the keys.
struct AidsTick {
  bool ran = false;
  bool playerTurnDue = false;
};

// A key of the table goes down (called before the table holds it): it is
// unread until a tick reads it.
void aidKeyDown(PlayAids& aids, World& world, KeyEntry entry);
// A key of the table was released; true when an aid keeps it held for now.
bool aidKeyUp(PlayAids& aids, World& world, KeyEntry entry);

AidsTick aidsBeforeTick(PlayAids& aids, World& world);
// Releases the taps a tick has read and walks the player on to its cell.
void aidsAfterTick(PlayAids& aids, World& world, const AidsTick& before);

// Switching the aids off lets go of every key they hold.
void setAidsOn(PlayAids& aids, World& world, bool on);

// The first player actor, -1 when the world has none.
int playerActorIndex(const World& world);

}  // namespace zandrix
