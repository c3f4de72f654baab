// What assisted play adds to the menu and to F1: entries below the rules'
// own eight boxes (one table, one line an entry), and help that tells this
// collection's controls and the level's idea.
#include <string>

#include "game/shell/screens.h"
#include "game/shell/shell.h"
#include "game/world/layout.h"
#include "platform/gui/text.h"

namespace zandrix {

namespace {

void backToLauncher(Shell& shell) {
  if (!shell.openLauncher || !shell.openLauncher()) return;
  shell.world.paused = 1;
  shell.layer.destroyMainWindow();
}

bool always(const Shell&) { return true; }
bool launcherKnown(const Shell& shell) { return static_cast<bool>(shell.openLauncher); }

struct AssistedMenuEntry {
  const char* label;
  void (*run)(Shell&);
  bool (*shown)(const Shell&);
};

// The entries in the order they are drawn.
constexpr AssistedMenuEntry assistedMenuEntries[] = {
    {"Choose a level...  (L)", openLevelSelect, always},
    {"Back to the launcher", backToLauncher, launcherKnown},
};

// The entries shown, in order: the n-th row below the eight.
const AssistedMenuEntry* shownEntry(const Shell& shell, int n) {
  if (!shell.aids.on) return nullptr;
  for (const AssistedMenuEntry& entry : assistedMenuEntries) {
    if (!entry.shown(shell)) continue;
    if (n-- == 0) return &entry;
  }
  return nullptr;
}

constexpr platform::Colour Face = platform::rgb(layout::Grey, layout::Grey, layout::Grey);

}  // namespace

int assistedMenuRows(const Shell& shell) {
  int rows = 0;
  while (shownEntry(shell, rows)) ++rows;
  return rows;
}

void drawAssistedMenu(platform::Surface& surface, const Shell& shell, int focusedRow) {
  for (int n = 0; const AssistedMenuEntry* entry = shownEntry(shell, n); ++n) {
    const Rect box = layout::menuBox(layout::MenuRows + n);
    surface.fillRect(box.l, box.t, box.r, box.b, Face);
    platform::drawText(surface, platform::Font::System, (box.l + box.r) / 2, box.b - 5, platform::HAlign::Centre,
                       platform::VAlign::Baseline, platform::rgb(0, 0, 0), entry->label);
    if (focusedRow == layout::MenuRows + n) drawMenuFocusFrame(surface, box);
  }
}

int assistedMenuRowAt(const Shell& shell, int x, int y) {
  for (int n = 0; shownEntry(shell, n); ++n) {
    const Rect box = layout::menuBox(layout::MenuRows + n);
    if (x >= box.l && x <= box.r && y >= box.t && y <= box.b) return layout::MenuRows + n;
  }
  return -1;
}

void runAssistedMenuRow(Shell& shell, int row) {
  if (const AssistedMenuEntry* entry = shownEntry(shell, row - layout::MenuRows)) entry->run(shell);
}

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
