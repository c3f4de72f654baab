// Undo and redo in goal-mode levels. What an attempt did is kept as the
// world at its start and, per tick, the keys and the clock the rules read;
// undo plays the attempt again from its start up to the tick before the last
// push began. The rules are exact, so the world that comes back is the world
// as it then stood, state for state.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "game/world/world.h"

namespace zandrix {

// What one tick of the rules read from outside the world.
struct TickInput {
  std::array<uint8_t, 6> keys{};
  uint32_t now = 0;
};

// What an undo took away: the ticks from `from` on, and the pushes begun in them.
struct UndoneStretch {
  size_t from = 0;
  std::vector<TickInput> ticks;
  std::vector<size_t> pushes;
};

// The whole attempt is kept, so that undo goes back push by push to its start.
struct PushHistory {
  // The world as the attempt began; none before the first recorded tick.
  std::unique_ptr<World> start;
  // The ticks the world stands after, in order.
  std::vector<TickInput> ticks;
  // How many ticks had run as each push began, in order.
  std::vector<size_t> pushes;
  // What undo took away, the latest last; a new push forgets it.
  std::vector<UndoneStretch> undone;
  // What the last recorded tick read besides the keys and the clock.
  Cheats cheats;
  int32_t frameSkip = 0;
  // The last tick's push, where it left its block.
  std::optional<Event> lastPush;
};

// Whether the aids record this world's ticks: a goal-mode sprite level.
bool undoable(const World& world);

// Called before and after each tick that runs with the aids on.
void recordBeforeTick(PushHistory& history, const World& world, uint32_t now);
void recordAfterTick(PushHistory& history, const World& world);

// False when there is nothing to undo or redo. The shell's own states (the
// menu, the pause, the save slot's presence) stay as they are, and every key
// is let go of.
bool undoPush(PushHistory& history, World& world);
bool redoPush(PushHistory& history, World& world);

}  // namespace zandrix
