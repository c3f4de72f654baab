// The passed level in the player's progress. Only assisted play keeps it:
// classic play keeps the rules' own single slot and nothing more.
#include <memory>

#include "game/progress/catalogue.h"
#include "game/progress/progress.h"
#include "game/shell/shell.h"
#include "platform/files/files.h"

namespace zandrix {

namespace {

bool usedRuleSwitches(const Replay& replay) {
  for (const ReplayTick& tick : replay.ticks) {
    if (tick.cheats != 0) return true;
  }
  return false;
}

// The attempt played again from its level's start, measured tick by tick:
// nothing when it is no winning replay of the level at hand (an attempt
// resumed from the slot, a board the editor changed, a rule switch on), so
// that a best is always one a player can watch.
std::optional<AttemptResult> winningResultOf(const Replay& attempt, LevelKey key) {
  const int32_t record = attempt.record >= 0 ? attempt.record + 1 : 0;
  if (attempt.level != key.level || record != key.record || attempt.ticks.empty()) return std::nullopt;
  if (!attempt.clicks.empty() || usedRuleSwitches(attempt)) return std::nullopt;
  auto scratch = std::make_unique<World>();
  AttemptTally tally;
  const bool passed = playReplayThrough(
      *scratch, attempt, [&tally](const World& world) { tally = tallyOf(world); },
      [&tally](const World& world) { countTick(tally, world); });
  if (!passed) return std::nullopt;
  return resultOf(tally);
}

void sayProgressNotKept(Shell& shell, const std::string& reason) {
  askPaused(shell, "The progress could not be kept: " + reason + ".", "Zandrix...", platform::BoxButtons::Ok);
}

}  // namespace

void keepProgressOfPassedLevel(Shell& shell) {
  if (!shell.aids.on || !shell.recorder.current || shell.built.plays(shell.world)) return;
  World& world = shell.world;
  const LevelKey key = levelKeyOf(world);
  const Replay& attempt = *shell.recorder.current;
  const std::optional<AttemptResult> result = winningResultOf(attempt, key);
  const ProgressSave save = keepPassedLevel(key, result, result ? encodeReplay(attempt) : std::string());
  if (save.outcome == ProgressSave::Outcome::Failed) {
    sayProgressNotKept(shell, save.reason);
    return;
  }
  // The browser keeps its own copy: a progress it did not take is said too.
  shell.layer.whenKept([&shell](bool kept) {
    if (!kept) sayProgressNotKept(shell, platform::failureReason(platform::NotKeptError));
  });
}

}  // namespace zandrix
