// What the rules ask of the program around them. The rules (loading,
// the sprite world, the grid world) never reach up into the shell: when a
// level is passed, a level cannot be loaded or a death needs the time, they
// call this host, which the shell implements and installs at start-up.
#pragma once

#include <cstdint>

namespace zandrix {

struct World;

class RulesHost {
 public:
  virtual ~RulesHost() = default;
  // The millisecond clock, as the death time and the restart delay read it.
  virtual uint32_t tickCount() = 0;
  // A level was passed and the pause is set: the menu screen is drawn now.
  virtual void drawPassedMenu(World& world) = 0;
  // A level could not be loaded and the world is empty: "Game over !".
  virtual void reportLevelUnloadable() = 0;
};

// The installed host; until one is installed, a host that does nothing and
// whose clock stands at 0 (the level maker's tools load levels without one).
RulesHost& rulesHost();
void setRulesHost(RulesHost* host);

}  // namespace zandrix
