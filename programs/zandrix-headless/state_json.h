// The World as JSON, under the field names of the game's own records.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/world/world.h"

namespace zandrix {

nlohmann::json stateJson(const World& world);

// The events of a tick as the state writes them: objects of kind, x and y.
nlohmann::json eventsJson(const std::vector<Event>& events);

// The events of the tick that ran in timer period `period`, one line each:
// "PERIOD KIND X Y\n"; no line for a tick without events.
std::string eventLines(int64_t period, const std::vector<Event>& events);

}  // namespace zandrix
