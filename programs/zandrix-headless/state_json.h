// The World as JSON, under the field names of the game's own records.
#pragma once

#include <nlohmann/json.hpp>

#include "game/world/world.h"

namespace zandrix {

nlohmann::json stateJson(const World& world);

}  // namespace zandrix
