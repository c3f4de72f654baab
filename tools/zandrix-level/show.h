// A level drawn as the game draws it at the start of play.
#pragma once

#include <string>

namespace zandrix::level_source {

// Plays the level file (a native level, or record `record` of a grid pack,
// counted from 1) for one tick on the headless layer and writes the window's
// picture to `output` as PNG. Returns the reason when it cannot.
std::string showLevel(const std::string& file, int record, const std::string& output);

}  // namespace zandrix::level_source
