// Around the play view in assisted play: the level's title and idea for a
// few seconds as it starts, the live count of an attempt (moves and pushes
// in cells, as a Sokoban player counts them) and the status line of a
// goal-mode level that shows it beside the par.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "game/shell/screens.h"
#include "game/shell/shell.h"
#include "game/world/layout.h"
#include "platform/gui/text.h"

namespace zandrix {

namespace {

using platform::Font;
using platform::HAlign;
using platform::VAlign;

// Three seconds of the rules' ticks.
constexpr int IntroTicks = 100;
constexpr int IntroWidth = 560;
constexpr int IdeaLines = 3;

// "Level 6: Storeroom", or "Level 6" for a level without a title.
void formatLevelLabel(const World& world, const Catalogue& catalogue, char* text, size_t size) {
  const LevelKey key = levelKeyOf(world);
  const std::string title = levelTitleOf(world, catalogue);
  std::snprintf(text, size, title.empty() ? "Level %d" : "Level %d: %s",
                static_cast<int>(key.record > 0 ? key.record : key.level), title.c_str());
}

}  // namespace

void introduceLevel(Shell& shell) {
  const World& world = shell.world;
  if (!shell.aids.on || world.started || shell.playback) return;
  const LevelKey key = levelKeyOf(world);
  if (shell.introduced && *shell.introduced == key) return;
  shell.introduced = key;
  shell.introTicks = IntroTicks;
  collectionIndex(shell);  // the catalogue the title and the idea come from
}

void introAfterTick(Shell& shell) {
  if (shell.introTicks > 0) --shell.introTicks;
}

void drawLevelIntro(platform::Surface& surface, const Shell& shell) {
  if (shell.introTicks <= 0 || !shell.collection) return;
  const Catalogue& catalogue = shell.collection->catalogue;
  const CatalogueEntry* entry = catalogue.find(levelKeyOf(shell.world));
  const std::string idea = entry ? asSentence(entry->idea) : std::string();
  const int left = (PlayWidth - IntroWidth) / 2;
  const int top = 40;
  // Room for the title and IdeaLines lines of the idea; the title alone
  // has a slimmer box.
  const int bottom = top + (idea.empty() ? 34 : 34 + 14 * IdeaLines);
  surface.fillRect(left, top, left + IntroWidth, bottom, platform::rgb(30, 30, 60));
  char label[160];
  formatLevelLabel(shell.world, catalogue, label, sizeof label);
  drawScreenText(surface, Font::System, PlayWidth / 2, top + 22, HAlign::Centre, platform::rgb(255, 215, 0), label,
                 IntroWidth - 20);
  drawWrappedText(surface, Font::Small, PlayWidth / 2, top + 38, HAlign::Centre, platform::rgb(255, 255, 255), idea,
                  IntroWidth - 20, 14, IdeaLines);
}

void tallyBeforeTick(Shell& shell) {
  if (!shell.world.started) shell.tally = tallyOf(shell.world);
}

void tallyAfterTick(Shell& shell) { countTick(shell.tally, shell.world); }

// An undo takes the attempt back to a tick of its record: the count is
// that of the attempt played again up to there.
void retallyAttempt(Shell& shell) {
  if (!shell.recorder.current) return;
  auto scratch = std::make_unique<World>();
  AttemptTally tally;
  bool started = false;
  // One counter for the start and each tick: the first call begins the tally.
  const std::function<void(const World&)> count = [&tally, &started](const World& world) {
    if (!started) {
      tally = tallyOf(world);
      started = true;
    } else {
      countTick(tally, world);
    }
  };
  playReplayThrough(*scratch, *shell.recorder.current, count, count);
  shell.tally = tally;
}

void drawGoalStatus(platform::Surface& surface, Shell& shell) {
  const World& world = shell.world;
  if (!shell.aids.on || !world.goalMode || world.gridMode) return;
  const CollectionIndex& index = collectionIndex(shell);
  surface.fillRect(0, 481, PlayWidth, layout::StatusBottom, platform::rgb(layout::Grey, layout::Grey, layout::Grey));
  const int baseline = layout::StatusTop + 17;
  char text[160];
  formatLevelLabel(world, index.catalogue, text, sizeof text);
  drawScreenText(surface, Font::System, layout::StatusWide.l, baseline, HAlign::Left, platform::rgb(128, 0, 0), text,
                 300);
  const int length = std::snprintf(text, sizeof text, "Moves %lld   Pushes %lld", static_cast<long long>(shell.tally.moves),
                                   static_cast<long long>(shell.tally.pushes));
  const CatalogueEntry* entry = index.catalogue.find(levelKeyOf(world));
  if (entry && entry->parMoves && entry->parPushes && length > 0 && static_cast<size_t>(length) < sizeof text) {
    std::snprintf(text + length, sizeof text - static_cast<size_t>(length), "   (par %lld / %lld)",
                  static_cast<long long>(*entry->parMoves), static_cast<long long>(*entry->parPushes));
  }
  drawScreenText(surface, Font::System, layout::StatusWide.r, baseline, HAlign::Right, platform::rgb(0, 128, 128), text);
}

}  // namespace zandrix
