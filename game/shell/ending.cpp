// The ending of a collection in assisted play: after its last level, the
// totals of the player's progress (levels solved, the time of the bests,
// the bests against the pars); any key or a click goes on to the level
// select. Classic play keeps the rules' own "Game over !".
#include <algorithm>
#include <cstdio>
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

constexpr platform::Colour Background = platform::rgb(0, 0, 96);
constexpr platform::Colour White = platform::rgb(255, 255, 255);
constexpr platform::Colour Gold = platform::rgb(255, 215, 0);
constexpr platform::Colour Pale = platform::rgb(200, 210, 255);

struct Totals {
  int levels = 0;
  int solved = 0;
  int64_t bestTicks = 0;
  int withPar = 0;
  int atPar = 0;
};

// A best meets its par when it is no worse: fewer or as many pushes in a
// goal-mode level, fewer or as many ticks elsewhere.
bool meetsPar(const AttemptResult& best, const CatalogueEntry& entry) {
  if (best.kind == LevelKind::Goal && best.pushes && entry.parPushes) return *best.pushes <= *entry.parPushes;
  return entry.parTicks && best.ticks <= *entry.parTicks;
}

Totals totalsOf(const CollectionIndex& index, const Progress& progress) {
  Totals totals;
  for (const LevelKey& key : index.keys) {
    ++totals.levels;
    const LevelProgress* level = progress.find(key);
    if (!level || !level->solved) continue;
    ++totals.solved;
    if (!level->best) continue;
    const AttemptResult& best = *level->best;
    totals.bestTicks += best.ticks;
    const CatalogueEntry* entry = index.catalogue.find(key);
    if (entry && (entry->parTicks || entry->parPushes)) {
      ++totals.withPar;
      if (meetsPar(best, *entry)) ++totals.atPar;
    }
  }
  return totals;
}

class EndingView : public ScreenView {
 public:
  explicit EndingView(Shell& shell) : totals_(totalsOf(collectionIndex(shell), readProgress().progress)) {}

  std::string name() const override { return "ending"; }

  void input(Shell& shell, const platform::InputEvent& event) override {
    using Kind = platform::InputEvent::Kind;
    const bool key = event.kind == Kind::KeyDown && !event.repeat;
    if (key || (event.kind == Kind::MouseDown && !event.rightButton)) goOn(shell);
  }

  void draw(Shell& shell, platform::Surface& surface) override {
    surface.fill(Background);
    const int centre = platform::ClientWidth / 2;
    const std::string collection = collectionTitle(shell);
    char line[128];
    std::snprintf(line, sizeof line, "The end of %s", collection.empty() ? "the collection" : collection.c_str());
    drawScreenText(surface, Font::System, centre, 90, HAlign::Centre, Gold, line, 600);
    std::snprintf(line, sizeof line, "Levels solved: %d of %d", totals_.solved, totals_.levels);
    drawScreenText(surface, Font::System, centre, 180, HAlign::Centre, White, line);
    formatPlayTime(line, sizeof line, "Time of the best attempts: ", totals_.bestTicks);
    drawScreenText(surface, Font::System, centre, 208, HAlign::Centre, White, line);
    std::snprintf(line, sizeof line, "Bests at par or better: %d of %d", totals_.atPar, totals_.withPar);
    drawScreenText(surface, Font::System, centre, 236, HAlign::Centre, White, line);
    drawScreenText(surface, Font::Small, centre, 420, HAlign::Centre, Pale, "Press a key or click to choose a level");
  }

 private:
  void goOn(Shell& shell) {
    closeScreen(shell);
    openLevelSelect(shell);
  }

  Totals totals_;
};

}  // namespace

bool collectionEndsHere(Shell& shell) {
  if (!shell.aids.on) return false;
  const std::vector<LevelKey>& keys = collectionIndex(shell).keys;
  const LevelKey playing = levelKeyOf(shell.world);
  // A level outside the list (the saved game, a number typed in the dialog)
  // goes on as the rules go.
  if (std::find(keys.begin(), keys.end(), playing) == keys.end()) return false;
  return !levelAfter(keys, playing);
}

void openEnding(Shell& shell) {
  playSound(shell, audio::Sound::CollectionDone);
  openScreen(shell, std::make_unique<EndingView>(shell));
}

}  // namespace zandrix
