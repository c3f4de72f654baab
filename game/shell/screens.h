// A player's way through a collection in assisted play: the level select,
// the ending, the level's title at its start, the help of the collection,
// the status line of goal-mode levels and the menu's own entries. Classic
// play sees none of them.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/progress/catalogue.h"
#include "game/progress/progress.h"
#include "platform/gui/surface.h"
#include "platform/gui/text.h"

namespace zandrix {

struct Shell;

// The levels of the collection in this folder, in playing order: level files
// 1, 2, ... up to the first missing one, and every record of a grid pack.
std::vector<LevelKey> collectionLevelKeys();

// The first key after `key` in the list; none after the last (or for a key
// the list does not hold).
std::optional<LevelKey> levelAfter(const std::vector<LevelKey>& keys, LevelKey key);

// What the select and the ending read of the collection, gathered once a
// run: its levels and catalogue, and each level's small picture, drawn by
// the game's renderer from the level file when first shown.
struct CollectionIndex {
  std::vector<LevelKey> keys;
  Catalogue catalogue;
  // One for each of keys, in their order; drawn when first shown (until
  // then of width 0).
  std::unique_ptr<platform::Bitmap[]> thumbnails;
};
CollectionIndex& collectionIndex(Shell& shell);
// The collection's name as the launcher's buttons write it ("Sokoban");
// empty when the folder has none.
std::string collectionTitle(const Shell& shell);

// The small picture of a level: ThumbnailWidth x ThumbnailHeight pixels.
constexpr int ThumbnailWidth = 128;
constexpr int ThumbnailHeight = 96;
// The picture of the level at `place` in the collection's keys (a place
// they hold).
const platform::Bitmap& levelThumbnail(Shell& shell, size_t place);
// Draws the picture of one level: the play view of its first moment, shrunk
// by five (a grid level's board alone).
platform::Bitmap drawThumbnail(LevelKey key);

// The level select: a page of levels with their pictures, numbers, names,
// solved marks, bests and pars, opening on the level being played (L in
// play, the menu's entry, the ending, `zandrix --select`).
void openLevelSelect(Shell& shell);
// Starts a level of the collection: every screen closes, the menu too.
void startCollectionLevel(Shell& shell, LevelKey key);

// The ending: the collection's totals, then the level select.
void openEnding(Shell& shell);
// Whether "Next Level..." after the level being played is the collection's
// end, in assisted play.
bool collectionEndsHere(Shell& shell);

// The level's title and idea, shown for a while as an assisted level starts.
void introduceLevel(Shell& shell);
void introAfterTick(Shell& shell);
void drawLevelIntro(platform::Surface& surface, const Shell& shell);

// The live count of the attempt, around each tick and after an undo.
void tallyBeforeTick(Shell& shell);
void tallyAfterTick(Shell& shell);
void retallyAttempt(Shell& shell);

// The status line of an assisted goal-mode level: its number and name, the
// moves and pushes of the attempt, and the par.
void drawGoalStatus(platform::Surface& surface, Shell& shell);

// F1 in assisted play: the controls that matter in this collection and the
// level's idea.
std::string assistedHelpText(Shell& shell);

// "Back to the launcher": starts it and closes the game; where the game has
// none to start (the page), says where the choice is.
void backToLauncher(Shell& shell);

// The menu's rows of assisted play, below the rules' own eight (the entries
// of game/shell/assisted_screens.cpp), for the menu's keys; a row is a
// MenuRow counted on from layout::MenuRows.
int assistedMenuRows(const Shell& shell);
void runAssistedMenuRow(Shell& shell, int row);

}  // namespace zandrix

namespace zandrix {

// Texts of the screens: cut to a width with "...", broken into lines of a
// width at the spaces, and a time of the rules' ticks as a player reads it
// ("44.1 s", "2:05.3").
std::string fittedText(platform::Font font, const std::string& text, int width);
std::vector<std::string> wrappedText(platform::Font font, const std::string& text, int width);
std::string playTime(int64_t ticks);
// The same after `before`, into a buffer.
void formatPlayTime(char* text, size_t size, const char* before, int64_t ticks);
// An idea as it stands alone: its first letter a capital (the catalogue
// writes it to follow the title).
std::string asSentence(std::string text);
// Draws one line of a screen at (x, baseline y), cut to `width` with "..."
// (0: as it stands).
void drawScreenText(platform::Surface& surface, platform::Font font, int x, int y, platform::HAlign align,
                    platform::Colour colour, std::string_view text, int width = 0);
// Draws a text broken into lines of `width`, `pitch` apart, at most
// `maxLines` of them, the last cut with "..." when more would follow; the
// number of lines drawn.
int drawWrappedText(platform::Surface& surface, platform::Font font, int x, int y, platform::HAlign align,
                    platform::Colour colour, const std::string& text, int width, int pitch, int maxLines);

}  // namespace zandrix
