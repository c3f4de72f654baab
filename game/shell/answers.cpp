// The shell's answers to what the rules report: the timer's tick and the
// frame it makes due, the passed level's slot and menu, and the "Game over !"
// box of a level that cannot be loaded.
#include "game/levels/levels.h"
#include "game/render/render.h"
#include "game/shell/screens.h"
#include "game/shell/shell.h"

namespace zandrix {

namespace {

// A walk between two cells of a goal-mode level with nothing else moving
// runs this many of the rules' ticks in one timer period, so that a cell is
// walked in at most a quarter of a second. The rules see the same ticks,
// only sooner, and the replay records each of them.
constexpr int WalkTicksPerPeriod = 6;

// One of the rules' ticks with all that goes around it; true when its frame
// is due.
bool runOneTick(Shell& shell, uint32_t now) {
  World& world = shell.world;
  const AidsTick aidsTick = aidsBeforeTick(shell.aids, world);
  if (aidsTick.ran) recordBeforeTick(shell.history, world, now);
  const bool undoRecordBegins = aidsTick.ran && undoable(world) && shell.history.ticks.size() == 1;
  // What the rules read, as the aids have left it: the replay of the attempt.
  recordTickStart(shell);
  const ReplayTick input = replayTickOf(world, now);
  const int32_t ticksBefore = world.tickCount;
  tallyBeforeTick(shell);
  const TickReport report = tick(world, now);
  tallyAfterTick(shell);
  if (report.passedWorld) answerLevelPassed(shell, *report.passedWorld);
  if (world.tickCount != ticksBefore) recordTick(shell, input, undoRecordBegins);
  if (aidsTick.ran) recordAfterTick(shell.history, world);
  if (report.rules.levelPassed) keepProgressOfPassedLevel(shell);
  aidsAfterTick(shell.aids, world, aidsTick);
  hintAfterTick(shell);
  noticeAfterTick(shell);
  introAfterTick(shell);
  soundAfterTick(shell);
  return report.frameDue;
}

}  // namespace

void onTimer(Shell& shell) {
  if (shell.playback) {
    replayTimer(shell);
    return;
  }
  World& world = shell.world;
  if (world.paused || world.levelPassed) return;
  const uint32_t now = shell.layer.tickCount();
  introduceLevel(shell);
  bool frameDue = runOneTick(shell, now);
  for (int more = 1;
       more < WalkTicksPerPeriod && walkingAlone(shell.aids, world) && !world.paused && !world.levelPassed;
       ++more)
    frameDue = runOneTick(shell, now) || frameDue;
  // The passed menu's picture stands once a tick has passed the level.
  if (frameDue && !world.levelPassed) showPlayFrame(shell);
}

void showPlayFrame(Shell& shell) {
  composeFrame(shell.layer.backBuffer(), shell.world);
  drawHint(shell.layer.backBuffer(), shell);
  drawNotice(shell.layer.backBuffer(), shell);
  drawGoalStatus(shell.layer.backBuffer(), shell);
  drawLevelIntro(shell.layer.backBuffer(), shell);
  shell.layer.invalidate();
}

void answerLevelPassed(Shell& shell, World& passed) {
  // A level of the player's file or the editor is not the collection's: it
  // is not put in the slot over the player's saved game.
  const int32_t slotBefore = shell.world.saveSlotExists;
  // The slot is a level file too: an attempt played on it keeps the file as it was played.
  const bool slotWritten = !passed.gridMode && !shell.slotKeptUnread && !shell.built.plays(passed);
  if (slotWritten) takeLevelChecksums(shell.recorder);
  if (slotWritten && saveLevel(passed, SaveSlotPath)) {
    // A slot the system does not keep besides is put back as it was kept.
    shell.layer.whenKept([&shell, slotBefore](bool kept) {
      if (!kept) shell.world.saveSlotExists = slotBefore;
    });
  }
  // A slot written is there for the menu's "Open" from now on.
  if (passed.saveSlotExists) shell.world.saveSlotExists = 1;
  if (drawMenu(shell.layer.backBuffer(), passed, shell.menuFocus, shell.aids.on)) shell.layer.invalidate();
}

const World* BuiltLevels::find(int32_t n) const {
  auto found = levels.find(n);
  return found == levels.end() ? nullptr : found->second.get();
}

bool BuiltLevels::plays(const World& world) const {
  return (only && !levels.empty()) || find(world.levelNumber) != nullptr;
}

std::string BuiltLevels::titleOf(int32_t n) const {
  auto found = titles.find(n);
  return found == titles.end() ? std::string() : found->second;
}

namespace {

RulesReport loadAnyLevel(Shell& shell, int32_t n) {
  if (n != SaveSlotLevel) {
    if (const World* built = shell.built.find(n)) return loadBuiltLevel(shell.world, *built);
    if (shell.built.only && !shell.built.levels.empty()) {
      return loadBuiltLevel(shell.world, *std::make_unique<World>());
    }
  }
  return loadLevel(shell.world, n);
}

}  // namespace

void loadLevelOrSayGameOver(Shell& shell, int32_t n, Then then) {
  if (!loadAnyLevel(shell, n).levelNotLoadable) {
    if (then) then();
    return;
  }
  ask(shell, "Game over !", "Zandrix...", platform::BoxButtons::Ok,
      [then = std::move(then)](platform::BoxAnswer) {
        if (then) then();
      });
}

}  // namespace zandrix
