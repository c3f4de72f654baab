/*
 * Translates event kinds to names and back through one table indexed by the enum's value, and
 * appends events to a list the caller owns.
 */
#include "game/world/events.h"

#include <array>
#include <new>

namespace zandrix {

namespace {

// Order must follow EventKind; a name left out at the end still compiles and leaves an empty
// entry.
constexpr std::array<std::string_view, EventKindCount> eventNames = {
    "shot-fired",        "monster-shot-fired", "bomb-set",       "explosion",
    "health-pickup",     "patron-pickup",      "bomb-pickup",    "block-pushed",
    "door-opened",       "teleport",           "exit-reached",   "player-hurt",
    "player-died",       "block-dissolved",    "infotron-collected", "exit-opened",
    "block-landed",      "ball-landed",        "infotron-landed", "enemy-destroyed",
    "port-passed",       "level-passed",       "block-destroyed", "block-vanished",
};

}  // namespace

std::string_view eventName(EventKind kind) {
  const auto index = static_cast<size_t>(kind);
  // A value cast from outside the enum, such as 24, gets "unknown" instead of reading past the
  // table.
  return index < eventNames.size() ? eventNames[index] : std::string_view("unknown");
}

std::optional<EventKind> eventKindNamed(std::string_view name) {
  for (size_t k = 0; k < eventNames.size(); ++k) {
    if (eventNames[k] == name) return static_cast<EventKind>(k);
  }
  return std::nullopt;
}

void noteEvent(std::vector<Event>& events, EventKind kind, int32_t x, int32_t y) {
  if (events.size() >= MaxEventsPerTick) return;
  try {
    // If growing the list fails, push_back leaves the earlier events intact.
    events.push_back({kind, x, y});
  } catch (const std::bad_alloc&) {
    // A lost event changes no rule; the tick goes on.
  }
}

}  // namespace zandrix
