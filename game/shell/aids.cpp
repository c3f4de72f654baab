// The play aids work on the key table alone: what the rules then do with the
// keys is the rules' own, so that a run with the aids on is a run some player
// could have keyed in by hand.
#include "game/shell/aids.h"

#include <cstddef>

namespace zandrix {

namespace {

size_t slot(KeyEntry entry) { return static_cast<size_t>(entry); }

bool isArrow(KeyEntry entry) { return entry <= keyDown; }

// -1 towards the left or the top, +1 towards the right or the bottom.
int32_t directionOf(KeyEntry entry) { return entry == keyLeft || entry == keyUp ? -1 : 1; }

bool horizontal(KeyEntry entry) { return entry == keyLeft || entry == keyRight; }

// Rounds towards minus infinity, so that cells left of or above the play
// area are whole cells too.
int32_t cellFloor(int32_t value) {
  const int32_t cell = value / CellSize;
  return (value % CellSize != 0 && value < 0 ? cell - 1 : cell) * CellSize;
}

// Where the player stands on the arrow's axis; 0 in a world without one.
int32_t playerAxis(const World& world, KeyEntry entry) {
  const int i = playerActorIndex(world);
  if (i < 0) return 0;
  return horizontal(entry) ? world.actor(i).x : world.actor(i).y;
}

// The walk by the cell is for the sprite world's goal-mode levels while the
// player is alive and the level is still to be passed.
bool walksByTheCell(const World& world) {
  return world.goalMode && !world.gridMode && !world.playerDead && !world.levelPassed &&
         playerActorIndex(world) >= 0;
}

// The player's body is narrower than its picture, so the cell it stands in
// is the one holding the middle of its body on the arrow's axis.
int32_t playerCell(const World& world, KeyEntry entry) {
  const int i = playerActorIndex(world);
  if (i < 0) return 0;
  const Actor& player = world.actor(i);
  const Animation& body = player.animations[0];
  const int32_t middle = horizontal(entry) ? player.x + (body.left + body.right) / 2
                                           : player.y + (body.top + body.bottom) / 2;
  return cellFloor(middle);
}

// The cell boundary the walk ends on: that of the next cell beyond the
// player's, or, when the player has moved already, the nearest one not
// behind it.
int32_t walkTarget(const World& world, KeyEntry entry, int32_t at, bool moved) {
  const int32_t direction = directionOf(entry);
  if (!moved) return playerCell(world, entry) + direction * CellSize;
  const int32_t floor = cellFloor(at);
  if (direction < 0) return floor;
  return floor == at ? at : floor + CellSize;
}

void stopWalk(PlayAids& aids, World& world) {
  if (!aids.walk.active && !aids.walk.releaseDue) return;
  world.keys[slot(aids.walk.entry)] = 0;
  aids.walk.active = false;
  aids.walk.releaseDue = false;
}

// The walk ends after this tick; its arrow is let go before the next one.
void endWalkAfterTick(PlayAids& aids) {
  aids.walk.active = false;
  aids.walk.releaseDue = true;
}

// True when the walk holds the arrow on.
bool startWalk(PlayAids& aids, World& world, KeyEntry entry) {
  if (!isArrow(entry) || !walksByTheCell(world)) return false;
  const int32_t at = playerAxis(world, entry);
  const int32_t target = walkTarget(world, entry, at, at != aids.pressedAt[slot(entry)]);
  if (target == at) return false;
  stopWalk(aids, world);
  aids.walk = CellWalk{true, entry, target, at, false, world.started};
  aids.unread[slot(entry)] = false;
  aids.releaseWhenRead[slot(entry)] = false;
  return true;
}

void dropQueue(PlayAids& aids) { aids.queue.clear(); }

// The next queued step, once the walk before it has ended: a tap walks one
// cell; a key still down walks as a fresh press does, on to the next cell
// once it is let go.
void startQueuedStep(PlayAids& aids, World& world) {
  if (aids.queue.empty()) return;
  if (!walksByTheCell(world)) {
    dropQueue(aids);
    return;
  }
  const QueuedStep step = aids.queue.front();
  aids.queue.erase(aids.queue.begin());
  const size_t k = slot(step.entry);
  aids.pressedAt[k] = playerAxis(world, step.entry);
  world.keys[k] = 1;
  if (step.held) {
    aids.unread[k] = true;
    aids.releaseWhenRead[k] = false;
    return;
  }
  if (!startWalk(aids, world, step.entry)) world.keys[k] = 0;
}

// Where this tick's push left the crate on the walk's axis; false when the
// tick pushed none.
bool pushedCrateAt(const World& world, KeyEntry entry, int32_t& at) {
  for (const Event& event : world.events) {
    if (event.kind != EventKind::BlockPushed) continue;
    at = horizontal(entry) ? event.x : event.y;
    return true;
  }
  return false;
}

// A player who arrived, or who stood still for the tick (blocked), ends it;
// a walk that pushes ends once its crate lies on a cell boundary.
void walkOn(PlayAids& aids, World& world) {
  CellWalk& walk = aids.walk;
  if (!walk.active) return;
  if (!walksByTheCell(world)) {
    endWalkAfterTick(aids);
    dropQueue(aids);
    return;
  }
  const int32_t at = playerAxis(world, walk.entry);
  int32_t crate = 0;
  const bool pushedNow = pushedCrateAt(world, walk.entry, crate);
  if (pushedNow) walk.pushing = true;
  const bool arrived = walk.pushing ? !pushedNow || crate == cellFloor(crate)
                       : directionOf(walk.entry) < 0 ? at <= walk.target
                                                    : at >= walk.target;
  if (arrived || at == walk.last) {
    // The arrow is let go, and the next queued step starts, as the next
    // tick begins.
    endWalkAfterTick(aids);
    return;
  }
  walk.last = at;
}

// The queued step of `entry` still held, if any.
QueuedStep* heldQueuedStep(PlayAids& aids, KeyEntry entry) {
  for (QueuedStep& step : aids.queue)
    if (step.entry == entry && step.held) return &step;
  return nullptr;
}

void releaseReadTaps(PlayAids& aids, World& world) {
  for (size_t k = 0; k < aids.unread.size(); ++k) {
    aids.unread[k] = false;
    if (!aids.releaseWhenRead[k]) continue;
    aids.releaseWhenRead[k] = false;
    world.keys[k] = 0;
  }
}

}  // namespace

int playerActorIndex(const World& world) {
  for (int i = 0; i < world.actorCount && i < MaxActors; ++i) {
    if (world.actors[static_cast<size_t>(i)] && world.actor(i).kind == Player) return i;
  }
  return -1;
}

bool aidKeyDown(PlayAids& aids, World& world, KeyEntry entry, bool repeat) {
  if (!aids.on) return false;
  // An arrow during a walk to a cell waits its turn; its auto-repeat is the
  // same press still held.
  if (isArrow(entry) && walksByTheCell(world) && (aids.walk.active || !aids.queue.empty())) {
    if (repeat && (heldQueuedStep(aids, entry) || aids.walk.active)) return true;
    if (!repeat && aids.queue.size() < MaxQueuedSteps) aids.queue.push_back({entry, true});
    return true;
  }
  // A press of the arrow whose walk has just ended keeps it down.
  if (aids.walk.releaseDue && aids.walk.entry == entry) aids.walk.releaseDue = false;
  // Any other key pressed takes over from the walk: the player is in charge again.
  stopWalk(aids, world);
  dropQueue(aids);
  aids.unread[slot(entry)] = true;
  aids.releaseWhenRead[slot(entry)] = false;
  if (isArrow(entry)) aids.pressedAt[slot(entry)] = playerAxis(world, entry);
  return false;
}

bool aidKeyUp(PlayAids& aids, World& world, KeyEntry entry) {
  if (!aids.on) return false;
  // A queued press let go before its turn is a tap: one cell.
  if (QueuedStep* step = heldQueuedStep(aids, entry)) {
    step->held = false;
    return true;
  }
  if (startWalk(aids, world, entry)) return true;
  if (!aids.unread[slot(entry)]) return false;
  aids.releaseWhenRead[slot(entry)] = true;
  return true;
}

AidsTick aidsBeforeTick(PlayAids& aids, World& world) {
  AidsTick before;
  if (!aids.on) return before;
  before.ran = true;
  // The grid world reads the keys only on the player's turn, when its
  // divider has run down; a dead player or the editor reads nothing.
  before.playerTurnDue = !world.gridMode || world.gridDivider == 0 || world.playerDead ||
                         world.editorTile >= 0;
  // A walk does not carry over into a level just loaded or restarted.
  if (aids.walk.begunInPlay && !world.started) {
    stopWalk(aids, world);
    dropQueue(aids);
  }
  if (aids.walk.releaseDue) stopWalk(aids, world);
  if (!aids.walk.active) startQueuedStep(aids, world);
  return before;
}

bool queueTaps(PlayAids& aids, World& world, const std::vector<KeyEntry>& steps) {
  if (!aids.on || !walksByTheCell(world)) return false;
  for (KeyEntry entry : steps) {
    if (aids.queue.size() >= MaxQueuedSteps) break;
    aids.queue.push_back({entry, false});
  }
  return true;
}

bool walkingAlone(const PlayAids& aids, const World& world) {
  if (!aids.on || !aids.walk.active || !walksByTheCell(world) || world.actorCount != 1) return false;
  for (int i = 0; i < world.blockCount; ++i)
    if (world.blocks[static_cast<size_t>(i)] && world.block(i).falling) return false;
  return true;
}

void aidsAfterTick(PlayAids& aids, World& world, const AidsTick& before) {
  if (!before.ran) return;
  if (before.playerTurnDue || world.levelPassed) releaseReadTaps(aids, world);
  walkOn(aids, world);
}

void setAidsOn(PlayAids& aids, World& world, bool on) {
  if (!on) {
    stopWalk(aids, world);
    for (size_t k = 0; k < aids.releaseWhenRead.size(); ++k) {
      if (aids.releaseWhenRead[k]) world.keys[k] = 0;
    }
  }
  aids = PlayAids{};
  aids.on = on;
}

}  // namespace zandrix
