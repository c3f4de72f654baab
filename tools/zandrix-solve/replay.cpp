#include "tools/zandrix-solve/replay.h"

#include <iostream>
#include <optional>
#include <sstream>
#include <unistd.h>
#include <vector>

#include "game/levels/levels.h"
#include "game/shell/shell.h"

namespace zandrix::solve {
namespace {

// The game's goal check clears the cheats too; here only the pause matters.
void markPassed(World& world) {
  // passed() reads levelPassed, and runTick stops calling tick once this or the pause is set,
  // which freezes the world in its winning state.
  world.levelPassed = 1;
  world.paused = 1;
  world.menuShown = 1;
}

// Takes the game's own steps and swaps only the one for a passed level.
TickSteps replaySteps() {
  TickSteps steps = gameTickSteps();
  steps.levelPassed = markPassed;
  return steps;
}

KeyEntry entryOf(Key key) {
  switch (key) {
    case Key::Left: return keyLeft;
    case Key::Right: return keyRight;
    case Key::Up: return keyUp;
    case Key::Down: return keyDown;
    case Key::Space: return keySpace;
    case Key::Enter: return keyEnter;
  }
  return keyLeft;
}

}  // namespace

// The names must stay in the order of the enum. Route lines are matched against them and the
// script is written with them.
const char* keyName(Key key) {
  static const char* const names[] = {"Left", "Right", "Up", "Down", "Space", "Enter"};
  return names[static_cast<int>(key)];
}

namespace {

// The one World the solver plays its replays in, as the game plays one.
World& solverWorld() {
  static World world;
  return world;
}

}  // namespace

Replay::Replay(const std::filesystem::path& level, uint32_t seed)
    : home_(std::filesystem::current_path()) {
  work_ = std::filesystem::temp_directory_path() /
          ("zandrix-replay-" + std::to_string(::getpid()) + "-" + std::to_string(seed));
  std::filesystem::remove_all(work_);
  std::filesystem::create_directories(work_ / "levels");
  std::filesystem::copy_file(std::filesystem::absolute(level), work_ / "levels" / "1.bin");
  std::filesystem::current_path(work_);
  World& w = solverWorld();
  w = World{};
  w.resetForStart();
  w.rng.seed(seed);
  loadLevel(w, 1);
}

Replay::~Replay() {
  // The error_code overloads keep the destructor from throwing. The process leaves the directory
  // before it is deleted.
  std::error_code ignored;
  std::filesystem::current_path(home_, ignored);
  std::filesystem::remove_all(work_, ignored);
}

const World& Replay::world() const { return solverWorld(); }

const Actor& Replay::player() const {
  const World& w = world();
  for (int i = 0; i < w.actorCount; ++i) {
    if (w.actor(i).kind == Player) return w.actor(i);
  }
  throw ReplayError("the level has no player at tick " + std::to_string(ticks_));
}

bool Replay::passed() const { return world().levelPassed != 0; }
bool Replay::dead() const { return world().playerDead != 0; }

// Leaves the position out when there is no player instead of throwing, so it can be used while an
// error message is being built.
std::string Replay::where() const {
  std::string text = "tick " + std::to_string(ticks_);
  const World& w = world();
  for (int i = 0; i < w.actorCount; ++i) {
    if (w.actor(i).kind == Player) {
      text += ", player at " + std::to_string(w.actor(i).x) + "," + std::to_string(w.actor(i).y);
      break;
    }
  }
  return text;
}

void Replay::runTick() {
  static const TickSteps steps = replaySteps();
  World& w = solverWorld();
  // The clock plays no part (a death ends the replay), and no frame is drawn.
  if (!w.paused && !w.levelPassed) tick(w, 0, steps);
  ++ticks_;
  if (w.playerDead) throw ReplayError("the player dies at " + where());
}

void Replay::press(Key key, bool down) {
  solverWorld().keys[static_cast<size_t>(entryOf(key))] = down ? 1 : 0;
  script_ += std::string(down ? "down " : "up ") + keyName(key) + "\n";
}

void Replay::waited(int count) {
  if (count > 0) script_ += "wait " + std::to_string(count) + "\n";
}

int Replay::hold(Key key, const std::function<bool(const World&)>& done, int limit,
                 const std::string& what) {
  press(key, true);
  int taken = 0;
  // The condition is tested before the first tick: if it already holds, the script gets a down and
  // an up with no wait between. It is also tested before the limit, so success on exactly the last
  // allowed tick still counts.
  while (!passed() && !done(world())) {
    if (taken == limit) throw ReplayError(what + ": not reached by " + where());
    runTick();
    ++taken;
  }
  waited(taken);
  press(key, false);
  return taken;
}

void Replay::holdFor(Key key, int count) {
  press(key, true);
  int taken = 0;
  while (!passed() && taken < count) {
    runTick();
    ++taken;
  }
  waited(taken);
  press(key, false);
}

void Replay::holdTogether(Key first, Key second) {
  // Both keys are down before the tick runs, so the world sees them in the same tick.
  press(first, true);
  press(second, true);
  if (!passed()) runTick();
  waited(1);
  press(second, false);
  press(first, false);
}

void Replay::wait(int count) {
  int taken = 0;
  while (!passed() && taken < count) {
    runTick();
    ++taken;
  }
  waited(taken);
}

int Replay::waitUntil(const std::function<bool(const World&)>& done, int limit,
                      const std::string& what) {
  int taken = 0;
  while (!passed() && !done(world())) {
    if (taken == limit) throw ReplayError(what + ": not reached by " + where());
    runTick();
    ++taken;
  }
  waited(taken);
  return taken;
}

}  // namespace zandrix::solve
