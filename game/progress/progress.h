// A player's progress through a collection: which levels are solved and the
// best attempt at each, kept in the collection's "levels" folder beside the
// save slot, with the best attempt's replay beside it. It stands on the
// world and the files alone, so that the tools and the tests read and write
// it without the shell.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/world/world.h"

namespace zandrix {

constexpr const char* ProgressPath = "levels\\progress.txt";
// Names the progress's new files while they replace the old ones, so that a
// write stopped part-way is rolled back at the next start.
constexpr const char* ProgressJournalPath = "levels\\progress.journal";
// Held while a copy of the game reads, merges and writes the progress, so
// that two copies in one folder never lose each other's levels.
constexpr const char* ProgressLockPath = "levels\\progress.lock";
// A progress file that could not be read whole is kept here, as it was,
// before the readable part of it is written anew.
constexpr const char* DamagedProgressPath = "levels\\progress-damaged.txt";

// A level of the collection: level file N, and for a grid pack its record
// R from 1 (0 for a native level).
struct LevelKey {
  int32_t level = 1;
  int32_t record = 0;
  auto operator<=>(const LevelKey&) const = default;
};

// What an attempt is measured by: ticks everywhere, moves and pushes (in
// cells) in goal-mode levels, key presses in grid levels.
enum class LevelKind : uint8_t { Sprite, Goal, Grid };

struct AttemptResult {
  LevelKind kind = LevelKind::Sprite;
  int64_t ticks = 0;
  std::optional<int64_t> moves;
  std::optional<int64_t> pushes;
  std::optional<int64_t> presses;
  bool operator==(const AttemptResult&) const = default;
};

// Whether a is the better attempt: in goal-mode levels fewer pushes, then
// fewer moves, then fewer ticks; in grid levels fewer ticks, then fewer
// presses; in other levels fewer ticks.
bool betterAttempt(const AttemptResult& a, const AttemptResult& b);

struct LevelProgress {
  LevelKey key;
  bool solved = false;
  // The best attempt, whose replay lies in bestReplayName(key); none when
  // the level was passed in a way that cannot be played again.
  std::optional<AttemptResult> best;
  bool operator==(const LevelProgress&) const = default;
};

struct Progress {
  // In the order of their keys, one entry a level.
  std::vector<LevelProgress> levels;
  const LevelProgress* find(LevelKey key) const;
  LevelProgress& entry(LevelKey key);
  bool operator==(const Progress&) const = default;
};

// The file's text, and the text read back: damaged when any line could not
// be read (the lines that could are kept).
std::string progressText(const Progress& progress);
struct ProgressReading {
  Progress progress;
  bool damaged = false;
};
ProgressReading parseProgress(std::string_view text);

// The progress in this folder: empty without a file, and what can be read of
// a damaged one.
ProgressReading readProgress();

// "levels\best-N.zrp" for a native level, "levels\best-N-R.zrp" for record R.
std::string bestReplayName(LevelKey key);

// Takes a passed level into the progress on the disk: the level is solved,
// and an attempt better than the kept best (or the first) becomes the best,
// its replay written beside it. Read, merged and written under the lock, the
// progress file and the replay replace the old ones as one: a write stopped
// at any instant leaves the old pair or the new one.
struct ProgressSave {
  enum class Outcome { Kept, Unchanged, Failed };
  Outcome outcome = Outcome::Unchanged;
  bool newBest = false;
  std::string reason;  // why it failed, in a few words
};
ProgressSave keepPassedLevel(LevelKey key, const std::optional<AttemptResult>& attempt,
                             std::string_view replayBytes);

// At start-up: rolls back a write of the progress that was stopped part-way.
void recoverProgress();

// One file holding the progress and the best replays, for another folder or
// another machine. The collection is named in it, and an import into another
// collection is refused.
struct ProgressTransfer {
  bool ok = false;
  std::string whyNot;
  int levelsTaken = 0;  // on import: the levels whose entry changed
};
ProgressTransfer exportProgress(std::string_view path, std::string_view collection);
// Merges the file into this folder's progress: a level solved there is solved
// here, and its best is taken where it is the better one.
ProgressTransfer importProgress(std::string_view path, std::string_view collection);

// The export file's text, and reading it back.
struct ExportedLevel {
  LevelProgress progress;
  std::string replay;  // the best attempt's replay bytes, empty when none
};
std::string exportText(std::string_view collection, const std::vector<ExportedLevel>& levels);
struct ExportReading {
  std::string collection;
  std::vector<ExportedLevel> levels;
  std::string whyNot;  // empty when read
};
ExportReading parseExport(std::string_view text);

// Counts an attempt tick by tick as the rules play it. The rules move a
// pixel a tick, and moves and pushes are counted in cells as a Sokoban
// player counts them: a push begins when a crate moves from a cell boundary
// (or after a tick without a push), a walk each time the middle of the
// player crosses into another cell; every push is a move too.
struct AttemptTally {
  LevelKind kind = LevelKind::Sprite;
  int64_t ticks = 0;
  int64_t moves = 0;
  int64_t pushes = 0;
  int64_t presses = 0;
  uint8_t lastKeys = 0;
  bool seenPlayer = false;
  int32_t lastX = 0;
  int32_t lastY = 0;
  // Where the last tick's push left its crate.
  std::optional<Event> lastPush;
};
LevelKind levelKindOf(const World& world);
// Begins a tally on the world as the attempt starts.
AttemptTally tallyOf(const World& world);
// After each tick of the attempt.
void countTick(AttemptTally& tally, const World& world);
AttemptResult resultOf(const AttemptTally& tally);

}  // namespace zandrix
