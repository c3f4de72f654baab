// The World as JSON, under the field names of the game's own records.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/progress/catalogue.h"
#include "game/progress/progress.h"
#include "game/world/world.h"

namespace zandrix {

nlohmann::json stateJson(const World& world);

// The collection's progress as the state writes it: every level of the
// catalogue and every level the progress holds, in the order of their keys,
// each {"level", "record", "solved", "bestTicks", "bestMoves", "bestPushes",
// "bestPresses"}; bestTicks is 0 and the others null where no best is kept,
// and a figure the level is not measured by is null.
nlohmann::json progressJson(const Progress& progress, const Catalogue& catalogue);

// The events of a tick as the state writes them: objects of kind, x and y.
nlohmann::json eventsJson(const std::vector<Event>& events);

// The events of the tick that ran in timer period `period`, one line each:
// "PERIOD KIND X Y\n"; no line for a tick without events.
std::string eventLines(int64_t period, const std::vector<Event>& events);

}  // namespace zandrix
