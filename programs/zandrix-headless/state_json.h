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

// The open view as a player would name it: a box or the dialog over the
// window (openView "box" or "dialog"), a screen of the shell (its name),
// the menu, a replay playing, or play.
std::string viewName(const World& world, const std::string& openView, const std::string& screen,
                     bool replayPlaying);

// The state with what a player's screens stand on beside the world: the open
// view (`view`), the level's title (`levelTitle`) and the collection's
// progress (`progress`), as the folder the program plays in holds them.
nlohmann::json playerStateJson(const World& world, const std::string& view);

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
