// Replaying from the start costs a few milliseconds per minute of play, and
// keeps a thousand pushes for the price of ten bytes a tick.
#include "game/shell/undo.h"

#include <algorithm>
#include <optional>

#include "game/shell/aids.h"
#include "game/shell/shell.h"

namespace zandrix {

namespace {

TickInput inputOf(const World& world, uint32_t now) {
  TickInput input;
  for (size_t k = 0; k < input.keys.size(); ++k) input.keys[k] = world.keys[k] != 0 ? 1 : 0;
  input.now = now;
  return input;
}

int32_t cellOffset(int32_t value) { return ((value % CellSize) + CellSize) % CellSize; }

// Where the tick's first push left its block; none without a push.
std::optional<Event> pushOf(const World& world) {
  for (const Event& event : world.events) {
    if (event.kind == EventKind::BlockPushed) return event;
  }
  return std::nullopt;
}

// A push moves its block a pixel a tick: a push from a cell boundary begins
// a push of its own, even straight after another.
bool beginsAPush(const PushHistory& history) {
  if (!history.lastPush) return true;
  return cellOffset(history.lastPush->x) == 0 && cellOffset(history.lastPush->y) == 0;
}

bool sameCheats(const Cheats& a, const Cheats& b) {
  for (int c = 0; c < Cheats::Count; ++c) {
    if (a.at(c) != b.at(c)) return false;
  }
  return true;
}

// A new attempt, a loaded slot, or a change of the rule switches or the
// frame cadence between two ticks starts the record afresh: undo never
// reaches back past it, and the record holds only the keys and the clock.
bool startsAfresh(const PushHistory& history, const World& world) {
  if (!history.start || !world.started) return true;
  return !sameCheats(history.cheats, world.cheats) || history.frameSkip != world.frameSkip;
}

void startAfresh(PushHistory& history, const World& world) {
  if (!history.start) history.start = std::make_unique<World>();
  copyWorld(world, *history.start);
  history.ticks.clear();
  history.pushes.clear();
  history.undone.clear();
  history.lastPush.reset();
}

// The shell's own states, which the ticks never change.
struct ShellStates {
  bool saveSlotExists, paused, menuShown;
  int32_t editorTile, frameSkip;
};

ShellStates shellStatesOf(const World& world) {
  return {world.saveSlotExists, world.paused, world.menuShown, world.editorTile, world.frameSkip};
}

void putBack(World& world, const ShellStates& states) {
  world.saveSlotExists = states.saveSlotExists;
  world.paused = states.paused;
  world.menuShown = states.menuShown;
  world.editorTile = states.editorTile;
  world.frameSkip = states.frameSkip;
}

// The world after every tick of the record, played again from the start.
void playRecord(const PushHistory& history, World& world) {
  const ShellStates states = shellStatesOf(world);
  copyWorld(*history.start, world);
  for (const TickInput& input : history.ticks) {
    for (size_t k = 0; k < input.keys.size(); ++k) world.keys[k] = input.keys[k];
    tick(world, input.now);
  }
  world.clearKeys();
  putBack(world, states);
}

// Takes the ticks from `from` on off the record, with the pushes begun there.
UndoneStretch takeFrom(PushHistory& history, size_t from) {
  UndoneStretch stretch;
  stretch.from = from;
  stretch.ticks.assign(history.ticks.begin() + static_cast<std::ptrdiff_t>(from), history.ticks.end());
  history.ticks.resize(from);
  while (!history.pushes.empty() && history.pushes.back() >= from) {
    stretch.pushes.insert(stretch.pushes.begin(), history.pushes.back());
    history.pushes.pop_back();
  }
  return stretch;
}

}  // namespace

bool undoable(const World& world) { return world.goalMode && !world.gridMode; }

void recordBeforeTick(PushHistory& history, const World& world, uint32_t now) {
  if (!undoable(world)) return;
  if (startsAfresh(history, world)) startAfresh(history, world);
  history.cheats = world.cheats;
  history.frameSkip = world.frameSkip;
  history.ticks.push_back(inputOf(world, now));
}

void recordAfterTick(PushHistory& history, const World& world) {
  if (!undoable(world) || !history.start || history.ticks.empty()) return;
  const std::optional<Event> push = pushOf(world);
  if (push && beginsAPush(history)) {
    history.pushes.push_back(history.ticks.size() - 1);
    history.undone.clear();
  }
  history.lastPush = push;
}

bool undoPush(PushHistory& history, World& world) {
  if (!history.start || !undoable(world) || history.pushes.empty()) return false;
  // The push under way, or else the last one: the world goes back to the
  // tick before it began.
  history.undone.push_back(takeFrom(history, history.pushes.back()));
  playRecord(history, world);
  history.lastPush.reset();
  return true;
}

// Back to the world as it stood when undo was asked for; the ticks that ran
// since, with nobody pushing, are let go of.
bool redoPush(PushHistory& history, World& world) {
  if (!history.start || !undoable(world) || history.undone.empty()) return false;
  UndoneStretch stretch = std::move(history.undone.back());
  history.undone.pop_back();
  takeFrom(history, stretch.from);
  history.ticks.insert(history.ticks.end(), stretch.ticks.begin(), stretch.ticks.end());
  history.pushes.insert(history.pushes.end(), stretch.pushes.begin(), stretch.pushes.end());
  playRecord(history, world);
  history.lastPush.reset();
  return true;
}

}  // namespace zandrix
