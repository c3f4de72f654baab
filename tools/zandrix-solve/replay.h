// Plays a native level on the game's own rules, tick by tick, while keys are
// held until a condition holds, and writes what was pressed as a script for
// zandrix-headless. The run starts as the headless program starts one: the
// level as level 1, the generator seeded as given.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "game/world/world.h"

namespace zandrix::solve {

// A key held too long without its condition, the player's death, and the like.
class ReplayError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class Key { Left, Right, Up, Down, Space, Enter };

class Replay {
 public:
  Replay(const std::filesystem::path& level, uint32_t seed);
  ~Replay();
  Replay(const Replay&) = delete;
  Replay& operator=(const Replay&) = delete;

  const World& world() const;
  const Actor& player() const;  // the first Player actor
  bool passed() const;
  bool dead() const;

  // Holds `key` until `done` is true after a tick, the level is passed or
  // `limit` ticks have gone by (which throws). Returns the ticks taken.
  int hold(Key key, const std::function<bool(const World&)>& done, int limit, const std::string& what);
  void holdFor(Key key, int ticks);
  // Both keys for one tick.
  void holdTogether(Key first, Key second);
  void wait(int ticks);
  // Waits until `done` is true or the level is passed; throws after `limit`.
  int waitUntil(const std::function<bool(const World&)>& done, int limit, const std::string& what);

  const std::string& script() const { return script_; }
  int ticks() const { return ticks_; }

 private:
  void runTick();
  void press(Key key, bool down);
  void waited(int count);
  std::string where() const;

  std::filesystem::path home_;
  std::filesystem::path work_;
  std::string script_;
  int ticks_ = 0;
};

const char* keyName(Key key);

}  // namespace zandrix::solve
