// What assisted play adds to the menu and to F1: the way back to the
// launcher, the menu's keys over the entries of assisted_screens.cpp, and
// help that tells this collection's controls and the level's idea.
#include <string>

#include "game/shell/editor.h"
#include "game/shell/screens.h"
#include "game/shell/shell.h"
#include "game/world/layout.h"
#include "platform/gui/text.h"

namespace zandrix {

void backToLauncher(Shell& shell) {
  if (!shell.openLauncher) {
    // The page's own button above the game brings back the choice.
    ask(shell, "The Collections button above the game brings back the choice of collections.", "Zandrix...",
        platform::BoxButtons::Ok);
    return;
  }
  if (!shell.openLauncher()) return;
  shell.world.paused = 1;
  shell.layer.destroyMainWindow();
}

int assistedMenuRows(const Shell& shell) { return shell.aids.on ? assistedScreenCount() : 0; }

void runAssistedMenuRow(Shell& shell, int row) { openAssistedScreen(shell, row - layout::MenuRows); }

std::string assistedHelpText(Shell& shell) {
  const World& world = shell.world;
  // Each kind of level: its own keys, then the pad's own buttons.
  static constexpr const char* Grid[] = {
      "Arrows - Move: eat soil, push balls, pass ports\n"
      "Space - Place a bomb, then set it off from afar\n"
      "Collect the infotrons the status line counts; then the exit opens\n"
      "Gravity 1: you fall into an empty cell unless an arrow is held\n"
      "  (a gravity port ends it); Freeze and Ports change nothing\n",
      "Pad: stick or d-pad moves, East or West places a bomb"};
  static constexpr const char* Goal[] = {
      "Arrows - Walk one cell, push a crate\n"
      "Backspace or Ctrl+Z - Undo a push, Ctrl+Y - Redo it\n"
      "R - Start again (undo brings the attempt back)\n"
      "H - Mark the next push of a win\n"
      "Click or touch - Walk there, or push the crate beside you\n",
      "Pad: stick or d-pad walks, North undoes, the right shoulder redoes"};
  static constexpr const char* Sprite[] = {
      "Cursor - Move player, climb ladders\n"
      "Enter - Fire\n"
      "Space - Set/Detonate bomb\n",
      "Pad: stick or d-pad moves, South fires, East or West sets a bomb"};
  const char* const* kind = world.gridMode ? Grid : world.goalMode ? Goal : Sprite;
  std::string text = kind[0];
  text.append(
      "Esc - Pause/Menu    L - Choose a level\n"
      "F2 - Classic play    F3 - Show me how    F5 - Keep a replay\n"
      "M - Sound on/off    - and + - Volume    [ and ] - Speed\n");
  text.append(kind[1]).append(",\n  Start is Esc, Back is F1, the left shoulder is M");
  const CatalogueEntry* entry = collectionIndex(shell).catalogue.find(levelKeyOf(world));
  if (entry && !entry->idea.empty()) {
    std::string idea = entry->title;
    idea.append(idea.empty() ? "" : ": ").append(entry->idea);
    text.append("\n");
    for (const std::string& line : wrappedText(platform::Font::Small, asSentence(idea), 380)) text.append("\n").append(line);
  }
  return text;
}

}  // namespace zandrix
