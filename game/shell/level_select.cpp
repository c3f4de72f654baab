// The level select: the collection's levels a page at a time, each as its
// picture with number and name, a mark when solved, the best and the par.
// The arrows, PageUp and PageDown (and a pad, whose keys arrive as the same
// keys) move the choice, Enter starts it, Esc goes back; a click or a touch
// on a level starts it, and the buttons turn the page or go back.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "game/grid/grid.h"
#include "game/levels/levels.h"
#include "game/shell/screens.h"
#include "game/shell/shell.h"
#include "game/world/layout.h"
#include "platform/gui/text.h"

namespace zandrix {

#ifndef ZANDRIX_WITHOUT_LEVEL_SELECT
namespace {

using platform::Font;
using platform::HAlign;
using platform::VAlign;

// Draws the level select and turns keys and clicks into a started level. One index, the focus,
// drives the view: the page shown, the framed cell and the idea in the footer all follow from it,
// and moving it asks for a redraw. Drawing and clicking share the same box arithmetic, so a level
// answers exactly where it is painted. Starting a level ends in startCollectionLevel, which closes
// the open screens, loads the level and leaves the menu once it is loaded. That last function
// stands outside the build switch, so it exists with or without the view.
constexpr int Columns = 4;
constexpr int Rows = 3;
constexpr int PerPage = Columns * Rows;
constexpr int CellWidth = 160;
constexpr int CellHeight = 140;
constexpr int GridLeft = 2;
constexpr int GridTop = 32;
constexpr platform::Rect HeaderBar{0, 0, platform::ClientWidth, 28};
constexpr platform::Rect PreviousButton{4, 456, 84, 500};
constexpr platform::Rect NextButton{560, 456, 640, 500};

constexpr platform::Colour Background = platform::rgb(layout::MenuGreenR, layout::MenuGreenG, layout::MenuGreenB);
constexpr platform::Colour White = platform::rgb(255, 255, 255);
constexpr platform::Colour Black = platform::rgb(0, 0, 0);
constexpr platform::Colour Face = platform::rgb(layout::Grey, layout::Grey, layout::Grey);
constexpr platform::Colour Focus = platform::rgb(255, 255, 0);
constexpr platform::Colour SolvedGreen = platform::rgb(0, 170, 0);
constexpr platform::Colour Pale = platform::rgb(210, 230, 225);

// A record above zero is the number the player sees; without one the key's level number stands in.
int levelNumberOf(LevelKey key) { return key.record > 0 ? key.record : key.level; }

// White along the top and left edges and black along the bottom and right make the box look
// raised. The right and bottom bounds lie just outside the box, hence the - 1 on those two edges.
void drawButton(platform::Surface& surface, const platform::Rect& box, const char* label) {
  surface.fillRect(box.left, box.top, box.right, box.bottom, Face);
  surface.drawLine(box.left, box.top, box.right - 1, box.top, White);
  surface.drawLine(box.left, box.top, box.left, box.bottom - 1, White);
  surface.drawLine(box.left, box.bottom - 1, box.right, box.bottom - 1, Black);
  surface.drawLine(box.right - 1, box.top, box.right - 1, box.bottom, Black);
  drawScreenText(surface, Font::System, (box.left + box.right) / 2, (box.top + box.bottom) / 2 + 5, HAlign::Centre,
                 Black, label);
}

// The bands grow inwards from the box's bounds, so a frame never paints over a neighbouring cell.
void drawFrame(platform::Surface& surface, const platform::Rect& box, int band, platform::Colour colour) {
  surface.fillRect(box.left, box.top, box.right, box.top + band, colour);
  surface.fillRect(box.left, box.bottom - band, box.right, box.bottom, colour);
  surface.fillRect(box.left, box.top, box.left + band, box.bottom, colour);
  surface.fillRect(box.right - band, box.top, box.right, box.bottom, colour);
}

// A green disc's square with a white tick, at the picture's top right.
void drawSolvedMark(platform::Surface& surface, int x, int y) {
  surface.fillRect(x, y, x + 18, y + 18, SolvedGreen);
  surface.drawLine(x + 4, y + 9, x + 8, y + 13, White);
  surface.drawLine(x + 8, y + 13, x + 15, y + 6, White);
}

// "best 12 pushes" in a goal-mode level, "best 44.1 s" elsewhere.
void formatBest(const LevelProgress* progress, char* text, size_t size) {
  // A level without any record arrives as a null pointer and reads the same as one tried but not
  // solved.
  if (!progress || !progress->solved) {
    std::snprintf(text, size, "not solved yet");
  } else if (!progress->best) {
    // A level can be solved with no best kept, so this test must come before best is read below.
    std::snprintf(text, size, "solved");
  } else if (progress->best->kind == LevelKind::Goal && progress->best->pushes) {
    std::snprintf(text, size, "best %lld pushes", static_cast<long long>(*progress->best->pushes));
  } else {
    formatPlayTime(text, size, "best ", progress->best->ticks);
  }
}

// Pushes win over ticks when an entry has both. Without an entry or a par the text is left empty.
void formatPar(const CatalogueEntry* entry, char* text, size_t size) {
  // drawCell passes the buffer that still holds the best, so without this a level with no par
  // would show its best twice.
  text[0] = 0;
  if (!entry) return;
  if (entry->parPushes) {
    std::snprintf(text, size, "par %lld pushes", static_cast<long long>(*entry->parPushes));
  } else if (entry->parTicks) {
    formatPlayTime(text, size, "par ", *entry->parTicks);
  }
}

class LevelSelectView : public ScreenView {
 public:
  // The progress is read once, as the view is made, and every cell is drawn from that copy. The
  // focus starts on the level in play, which also opens its page; a level that is not in the
  // collection puts it on the first.
  LevelSelectView(Shell& shell, LevelKey playing) : progress_(readProgress().progress) {
    const std::vector<LevelKey>& keys = collectionIndex(shell).keys;
    const auto at = std::find(keys.begin(), keys.end(), playing);
    focus_ = at == keys.end() ? 0 : static_cast<int>(at - keys.begin());
  }

  std::string name() const override { return "levelSelect"; }

  void input(Shell& shell, const platform::InputEvent& event) override {
    using Kind = platform::InputEvent::Kind;
    if (event.kind == Kind::KeyDown) {
      keyDown(shell, event);
    } else if (event.kind == Kind::MouseDown && !event.rightButton) {
      click(shell, event.x, event.y);
    }
  }

  void draw(Shell& shell, platform::Surface& surface) override {
    const CollectionIndex& index = collectionIndex(shell);
    surface.fill(Background);
    drawHeader(shell, surface);
    const int count = static_cast<int>(index.keys.size());
    const int first = page() * PerPage;
    for (int i = first; i < std::min(count, first + PerPage); ++i) drawCell(shell, surface, i);
    drawFooter(shell, surface);
  }

 private:
  int count(Shell& shell) const { return static_cast<int>(collectionIndex(shell).keys.size()); }
  int page() const { return focus_ / PerPage; }
  // Rounds up, so 25 levels give (25 + 11) / 12 = 3 pages. An empty collection still counts as one
  // page.
  int pages(Shell& shell) const { return std::max(1, (count(shell) + PerPage - 1) / PerPage); }

  // Takes an index into the whole collection and places it on its own page: 17 is slot 5, column 1
  // of row 1, so its box starts at x 2 + 160 = 162 and y 32 + 140 = 172.
  platform::Rect cellBox(int i) const {
    const int slot = i % PerPage;
    const int x = GridLeft + CellWidth * (slot % Columns);
    const int y = GridTop + CellHeight * (slot / Columns);
    return {x, y, x + CellWidth, y + CellHeight};
  }

  void drawHeader(Shell& shell, platform::Surface& surface) const {
    surface.fillRect(HeaderBar.left, HeaderBar.top, HeaderBar.right, HeaderBar.bottom, platform::rgb(0, 0, 255));
    const std::string collection = collectionTitle(shell);
    char text[96];
    std::snprintf(text, sizeof text, "%s: choose a level", collection.empty() ? "Levels" : collection.c_str());
    drawScreenText(surface, Font::System, 8, 19, HAlign::Left, White, text, 620);
  }

  void drawCell(Shell& shell, platform::Surface& surface, int i) const {
    const CollectionIndex& index = collectionIndex(shell);
    const LevelKey key = index.keys[static_cast<size_t>(i)];
    const platform::Rect box = cellBox(i);
    const int pictureX = box.left + (CellWidth - ThumbnailWidth) / 2;
    const int pictureY = box.top + 4;
    const platform::Bitmap& picture = levelThumbnail(shell, static_cast<size_t>(i));
    surface.copyBitmap(picture, pictureX, pictureY, picture.width, picture.height);
    // The picture starts 4 pixels below the cell's top and this line takes the one above it, which
    // leaves the topmost 3 for the focus band.
    drawFrame(surface, {pictureX - 1, pictureY - 1, pictureX + ThumbnailWidth + 1, pictureY + ThumbnailHeight + 1}, 1,
              Black);
    const LevelProgress* progress = progress_.find(key);
    const bool solved = progress && progress->solved;
    if (solved) drawSolvedMark(surface, pictureX + ThumbnailWidth - 20, pictureY + 2);
    const CatalogueEntry* entry = index.catalogue.find(key);
    char text[160];
    std::snprintf(text, sizeof text, "%d  %s", static_cast<int>(levelNumberOf(key)), entry ? entry->title.c_str() : "");
    const int x = box.left + 4, y = pictureY + ThumbnailHeight, width = CellWidth - 8;
    drawScreenText(surface, Font::System, x, y + 14, HAlign::Left, White, text, width);
    formatBest(progress, text, sizeof text);
    drawScreenText(surface, Font::Small, x, y + 25, HAlign::Left, solved ? Focus : Pale, text, width);
    formatPar(entry, text, sizeof text);
    drawScreenText(surface, Font::Small, x, y + 36, HAlign::Left, Pale, text, width);
    // Drawn last, so that the band lies over the cell's picture and texts.
    if (i == focus_) drawFrame(surface, box, 3, Focus);
  }

  void drawFooter(Shell& shell, platform::Surface& surface) const {
    // The buttons appear only where there is a page to turn to; click tests the same conditions,
    // so a button that is not drawn does nothing.
    if (page() > 0) drawButton(surface, PreviousButton, "<");
    if (page() + 1 < pages(shell)) drawButton(surface, NextButton, ">");
    const CollectionIndex& index = collectionIndex(shell);
    // With no levels the focus is still 0, which would index past the end of the empty list.
    if (index.keys.empty()) return;
    const CatalogueEntry* entry = index.catalogue.find(index.keys[static_cast<size_t>(focus_)]);
    const int width = NextButton.left - PreviousButton.right - 16;
    // The idea of the focused level takes the space between the buttons, 560 - 84 - 16 = 460
    // pixels. When no idea is drawn, the help on the keys goes there instead.
    if (entry && drawWrappedText(surface, Font::Small, platform::ClientWidth / 2, 466, HAlign::Centre, White,
                                 asSentence(entry->idea), width, 13, 3) > 0) {
      return;
    }
    drawScreenText(surface, Font::Small, platform::ClientWidth / 2, 480, HAlign::Centre, Pale,
                   "Arrows choose, Enter plays, PageUp/PageDown turn the page, Esc goes back");
  }

  // Any target may be asked for: it is clamped to the collection. With 14 levels, PageDown from 5
  // asks for 17 and lands on 13, the last. A move that changes nothing neither sounds nor redraws.
  void moveFocus(Shell& shell, int to) {
    const int last = count(shell) - 1;
    // An empty collection would give std::clamp an upper bound below its lower one, which is
    // undefined.
    if (last < 0) return;
    const int moved = std::clamp(to, 0, last);
    if (moved == focus_) return;
    focus_ = moved;
    if (shell.aids.on) soundForMenuShown(shell);
    redrawScreen(shell);
  }

  // Nothing may use the view's members after this call, since startCollectionLevel closes every
  // open screen, this one among them. Both keyDown and click return straight after it.
  void start(Shell& shell, int i) {
    const std::vector<LevelKey>& keys = collectionIndex(shell).keys;
    if (i < 0 || i >= static_cast<int>(keys.size())) return;
    soundForMenuClick(shell);
    startCollectionLevel(shell, keys[static_cast<size_t>(i)]);
  }

  void keyDown(Shell& shell, const platform::InputEvent& event) {
    const bool pad = (event.modifiers & platform::modifier::Pad) != 0;
    switch (event.key) {
      case platform::vk::Left: moveFocus(shell, focus_ - 1); break;
      case platform::vk::Right: moveFocus(shell, focus_ + 1); break;
      // Up from the top row stays; Down into a shorter last row lands on its last level.
      case platform::vk::Up:
        // The rows are those of the whole collection, so Up from 13 goes to 9 on the page before.
        // Without the test the clamp would turn Up from 2 into a sideways move to 0.
        if (focus_ >= Columns) moveFocus(shell, focus_ - Columns);
        break;
      case platform::vk::Down: moveFocus(shell, focus_ + Columns); break;
      case platform::vk::PageUp: moveFocus(shell, focus_ - PerPage); break;
      case platform::vk::PageDown: moveFocus(shell, focus_ + PerPage); break;
      // A pad's East goes back, as in the menu; the keyboard's Space chooses.
      case platform::vk::Space:
        if (pad) {
          closeScreen(shell);
        } else if (!event.repeat) {
          start(shell, focus_);
        }
        break;
      case platform::vk::Return:
        // A held key keeps sending repeats. The arrows and page keys use them to run on, but a
        // level starts only on a fresh press.
        if (!event.repeat) start(shell, focus_);
        break;
      case platform::vk::Escape: closeScreen(shell); break;
      default: break;
    }
  }

  void click(Shell& shell, int x, int y) {
    if (PreviousButton.contains(x, y) && page() > 0) {
      // Turning a page by its button puts the focus on that page's first level, while PageUp and
      // PageDown keep the slot.
      moveFocus(shell, (page() - 1) * PerPage);
      return;
    }
    if (NextButton.contains(x, y) && page() + 1 < pages(shell)) {
      moveFocus(shell, (page() + 1) * PerPage);
      return;
    }
    const int first = page() * PerPage;
    // The loop ends at the last level, so a click on an empty slot of the last page starts
    // nothing.
    for (int i = first; i < std::min(count(shell), first + PerPage); ++i) {
      if (cellBox(i).contains(x, y)) {
        start(shell, i);
        return;
      }
    }
  }

  Progress progress_;
  // An index into the collection's keys, or 0 when there are none. Only the constructor and
  // moveFocus set it, and both keep it in range.
  int focus_ = 0;
};

}  // namespace
#endif

#ifdef ZANDRIX_WITHOUT_LEVEL_SELECT
// The page keeps its download within its budget without the level select.
void openLevelSelect(Shell& shell) {
  ask(shell, "The level select comes with the game for Linux and Windows; the page leaves it out to stay small.",
      "Zandrix...", platform::BoxButtons::Ok);
}
#else
void openLevelSelect(Shell& shell) {
  // A key held as the select opens is let go of: its release is the select's.
  shell.world.clearKeys();
  openScreen(shell, std::make_unique<LevelSelectView>(shell, levelKeyOf(shell.world)));
}
#endif

// Takes the key by value, and the continuation holds its own copy, so neither depends on the
// screen that chose the level and is closed first.
void startCollectionLevel(Shell& shell, LevelKey key) {
  while (topScreen(shell)) closeScreen(shell);
  World& world = shell.world;
  // Neither the hint nor the state in beforeRestart is carried over into the level about to start.
  shell.hint = HintMark{};
  shell.beforeRestart.reset();
  world.levelNumber = key.level;
  loadLevelOrSayGameOver(shell, key.level, [&shell, key] {
    World& loaded = shell.world;
    // Whether the level is a grid pack is asked of the loaded world, so this belongs in the
    // continuation. Records count from 1 and sub-levels from 0: record 3 sets subLevel 2, and
    // gridRestart must follow to set that one up. A record out of range leaves the sub-level as
    // the load set it.
    if (loaded.gridMode && key.record >= 1 && key.record <= GridPackLevels) {
      loaded.clearKeys();
      loaded.subLevel = key.record - 1;
      gridRestart(loaded);
    }
    leaveMenu(shell);
  });
}

}  // namespace zandrix
