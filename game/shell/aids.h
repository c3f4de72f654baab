// The play aids: quick taps that count and Sokoban by the cell. They work on
// the key table between the player and the rules, never inside the rules, and
// "Classic play" turns them all off, so that the keys reach the rules exactly
// as they were pressed.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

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
  // Ended after a tick: the arrow is let go as the next tick begins, so that
  // the key table after a tick is still what that tick read.
  bool releaseDue = false;
};

// An arrow tapped or pressed in a goal-mode level while the player is still
// walking to a cell: it waits its turn, so that no tap is lost or cuts a walk
// short. `held` while the key is still down: its turn then walks for as long
// as it is held, as a fresh press does.
struct QueuedStep {
  KeyEntry entry = keyLeft;
  bool held = false;
};

// More taps than a player can queue on purpose are dropped.
constexpr size_t MaxQueuedSteps = 256;

struct PlayAids {
  bool on = false;
  // Pressed since a tick last read the key table.
  std::array<bool, AidedKeyCount> unread{};
  // Released before a tick had read them: released once one has.
  std::array<bool, AidedKeyCount> releaseWhenRead{};
  // Where the player stood on the arrow's axis as each arrow went down.
  std::array<int32_t, AidedKeyCount> pressedAt{};
  CellWalk walk;
  // The steps waiting for the walk under way, first to last.
  std::vector<QueuedStep> queue;
};

// What the aids note of the world before a tick, to judge after it whether
// the rules read the keys.
struct AidsTick {
  bool ran = false;
  bool playerTurnDue = false;
};

// A key of the table goes down (called before the table holds it): it is
// unread until a tick reads it. True when the aids keep it for later (an
// arrow queued behind a walk in a goal-mode level): the table must not hold
// it yet. A key's auto-repeat (`repeat`) queues nothing.
bool aidKeyDown(PlayAids& aids, World& world, KeyEntry entry, bool repeat = false);
// A key of the table was released; true when an aid keeps it held for now.
bool aidKeyUp(PlayAids& aids, World& world, KeyEntry entry);

AidsTick aidsBeforeTick(PlayAids& aids, World& world);
// Releases the taps a tick has read and walks the player on to its cell.
void aidsAfterTick(PlayAids& aids, World& world, const AidsTick& before);

// Taps of the arrows in `steps` queued at once (a walk the mouse asked for),
// in a goal-mode level; true when they were queued.
bool queueTaps(PlayAids& aids, World& world, const std::vector<KeyEntry>& steps);

// True while the aids walk the player to a cell in a goal-mode level with
// nothing else in it that moves: the shell may then run the rules' ticks
// faster, since only the player's own walk is to be seen.
bool walkingAlone(const PlayAids& aids, const World& world);

// Switching the aids off lets go of every key they hold.
void setAidsOn(PlayAids& aids, World& world, bool on);

// The first player actor, -1 when the world has none.
int playerActorIndex(const World& world);

}  // namespace zandrix
