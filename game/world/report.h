// What the rules report of a step. The rules change only the World; what a
// step came to that the program around them must answer (the passed menu,
// the save slot, the "Game over !" box) they return in a RulesReport, and the
// shell acts on it. What a player would notice along the way is recorded in
// the World itself.
#pragma once

namespace zandrix {

struct RulesReport {
  // The level was passed: the pause is set and the cheats are cleared.
  bool levelPassed = false;
  // The player died: the death time is the tick's clock.
  bool playerDied = false;
  // A level could not be loaded: the world is the empty world.
  bool levelNotLoadable = false;

  RulesReport& operator|=(const RulesReport& other) {
    levelPassed = levelPassed || other.levelPassed;
    playerDied = playerDied || other.playerDied;
    levelNotLoadable = levelNotLoadable || other.levelNotLoadable;
    return *this;
  }
  bool operator==(const RulesReport&) const = default;
};

}  // namespace zandrix
