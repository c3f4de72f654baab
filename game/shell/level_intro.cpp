// Around the play view in assisted play: the level's title and idea for a
// few seconds as it starts, the live count of an attempt (moves and pushes
// in cells, as a Sokoban player counts them) and the status line of a
// goal-mode level that shows it beside the par.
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
constexpr int IdeaLines = 4;

std::string levelLabel(const World& world, const Catalogue& catalogue) {
  const LevelKey key = levelKeyOf(world);
  std::string label = "Level " + std::to_string(key.record > 0 ? key.record : key.level);
  const std::string title = levelTitleOf(world, catalogue);
  if (!title.empty()) label += ": " + title;
  return label;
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
  std::vector<std::string> lines;
  if (entry && !entry->idea.empty()) lines = wrappedText(Font::Small, asSentence(entry->idea), IntroWidth - 20);
  if (lines.size() > IdeaLines) lines.resize(IdeaLines);
  const int left = (PlayWidth - IntroWidth) / 2;
  const int top = 40;
  const int bottom = top + 34 + 14 * static_cast<int>(lines.size());
  surface.fillRect(left, top, left + IntroWidth, bottom, platform::rgb(30, 30, 60));
  surface.fillRect(left, top, left + IntroWidth, top + 2, platform::rgb(255, 215, 0));
  surface.fillRect(left, bottom - 2, left + IntroWidth, bottom, platform::rgb(255, 215, 0));
  platform::drawText(surface, Font::System, PlayWidth / 2, top + 22, HAlign::Centre, VAlign::Baseline,
                     platform::rgb(255, 215, 0), fittedText(Font::System, levelLabel(shell.world, catalogue), IntroWidth - 20));
  int y = top + 38;
  for (const std::string& line : lines) {
    platform::drawText(surface, Font::Small, PlayWidth / 2, y, HAlign::Centre, VAlign::Baseline,
                       platform::rgb(255, 255, 255), line);
    y += 14;
  }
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
  playReplayThrough(
      *scratch, *shell.recorder.current, [&tally](const World& world) { tally = tallyOf(world); },
      [&tally](const World& world) { countTick(tally, world); });
  shell.tally = tally;
}

void drawGoalStatus(platform::Surface& surface, Shell& shell) {
  const World& world = shell.world;
  if (!shell.aids.on || !world.goalMode || world.gridMode) return;
  const CollectionIndex& index = collectionIndex(shell);
  surface.fillRect(0, 481, PlayWidth, layout::StatusBottom, platform::rgb(layout::Grey, layout::Grey, layout::Grey));
  const int baseline = layout::StatusTop + 17;
  platform::drawText(surface, Font::System, layout::StatusWide.l, baseline, HAlign::Left, VAlign::Baseline,
                     platform::rgb(128, 0, 0), fittedText(Font::System, levelLabel(world, index.catalogue), 300));
  std::string counts =
      "Moves " + std::to_string(shell.tally.moves) + "   Pushes " + std::to_string(shell.tally.pushes);
  const CatalogueEntry* entry = index.catalogue.find(levelKeyOf(world));
  if (entry && entry->parMoves && entry->parPushes) {
    counts += "   (par " + std::to_string(*entry->parMoves) + " / " + std::to_string(*entry->parPushes) + ")";
  }
  platform::drawText(surface, Font::System, layout::StatusWide.r, baseline, HAlign::Right, VAlign::Baseline,
                     platform::rgb(0, 128, 128), counts);
}

}  // namespace zandrix
