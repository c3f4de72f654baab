// Replays in the shell: every attempt at a level is recorded as the rules see
// it, F5 keeps the current or the last one as a file, and a replay is played
// in the window from the level's start ("zandrix --replay FILE", and F3 for
// a level's shipped winning replay).
//
// What is recorded is the key table as each tick reads it, after the play
// aids have done their part, so a replay plays alike whether the aids are on
// or off, today and after the aids change; whether they were on is kept only
// to be told.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/simulation/replay_format.h"
#include "game/world/world.h"

namespace zandrix {

struct Shell;

struct ReplayRecorder {
  // The attempt under way, and the one before it; none before the first tick.
  std::optional<Replay> current;
  std::optional<Replay> last;
  // Where the undo record's ticks begin among the attempt's.
  size_t undoFrom = 0;
  // The collection folder's name, as the programs know it.
  std::string collection;
};

// A replay being played in the window.
struct ReplayPlayback {
  Replay replay;
  size_t next = 0;
  size_t nextClick = 0;
  // Tab held: many ticks for each of the clock's.
  bool fast = false;
  // The box at its end is open.
  bool finishing = false;
  // Where the player was before a shown replay, to be given back.
  bool showHow = false;
  CarriedValues before;
  // The player's own settings, which the replay's ticks set as they were
  // recorded: given back at its end, whatever it held.
  int32_t ownFrameSkip = 4;
  int32_t ownEditorTile = -1;
  uint16_t ownCheats = 0;
  std::string name;
};

// The ticks a timer period runs while Tab is held.
constexpr int FastForwardTicks = 8;

// The name "levels\N.bin" of level n.
std::string levelFileName(int32_t level);

// Reads a replay file: why it cannot be played, naming the file, or nothing.
std::optional<std::string> readReplayFile(const std::string& path, Replay& replay);
// The same for a file handed over under another name (a file dropped on the
// page): the messages name it as the player knows it.
std::optional<std::string> readReplayFile(const std::string& path, const std::string& shownName,
                                          Replay& replay);
// Whether the level file in this folder is the one the replay was recorded
// on: why not, naming the file, or nothing.
std::optional<std::string> checkReplayLevel(const Replay& replay, const std::string& path);
// Both: a replay file that can be played here, or why not.
std::optional<std::string> readReplayToPlay(const std::string& path, Replay& replay);

// The values of the world a replay starts from, and putting them back.
CarriedValues carriedValuesOf(const World& world);
void applyCarriedValues(World& world, const CarriedValues& carried);

// The shell's side of the recorder, around each tick that runs.
void recordTickStart(Shell& shell);
ReplayTick replayTickOf(const World& world, uint32_t now);
// `undoRecordBegins`: the undo record took this tick as its first.
void recordTick(Shell& shell, const ReplayTick& tick, bool undoRecordBegins);
void recordEditorClick(Shell& shell, uint32_t x, uint32_t y);
// After an undo or a redo: the attempt is what the undo record holds.
void recordUndone(Shell& shell);

// The attempt F5 keeps: the one under way once it has run a tick, else the
// one before it; null before any.
const Replay* replayToKeep(const ReplayRecorder& recorder);

// F5: writes the current or the last attempt into the player's folder and
// says where in a box.
void keepReplay(Shell& shell, std::function<void()> then = {});

// Starts playing a replay from its level's start; the level has been checked.
void startReplay(Shell& shell, Replay replay, const std::string& name, bool showHow);
// F3: the level's shipped winning replay, after a box that says so.
void showMeHow(Shell& shell, std::function<void()> then = {});
// The timer while a replay plays.
void replayTimer(Shell& shell);
// Keys while a replay plays: Tab fast-forwards, Esc stops it.
void replayInput(Shell& shell, bool keyDown, uint32_t key);

// Plays a replay in a world of its own, from its level's start as the file
// in this folder holds it: atStart sees the world before its first tick,
// afterTick after each tick. True when the level was passed at its last
// tick, and not before.
bool playReplayThrough(World& world, const Replay& replay, const std::function<void(const World&)>& atStart,
                       const std::function<void(const World&)>& afterTick);

// The shipped winning replay of a level, beside it: "levels\N.zrp", or
// "levels\N-R.zrp" for record R (from 1) of a grid pack.
std::string shippedReplayName(int32_t level, int32_t record);

}  // namespace zandrix
