// H in a goal-mode level of assisted play: the push search runs on the
// position as it stands and the next push of its fewest-push win is marked
// on the crate (a win, not always the shortest), a frame around it and an arrowhead on the side it goes; a
// position that cannot be won any more says so. The mark stays until a crate
// moves or the level changes. Nothing of it reaches the rules.
#include <utility>

#include "game/solve/sokoban.h"
#include "game/shell/shell.h"
#include "platform/platform.h"

namespace zandrix {

namespace {

// The hint needs a win, not the shortest: the search leans on its estimate
// (three times the pushes made), which answers the largest shipped puzzles in
// a moment, and gives up after this many positions.
constexpr int HintWeight = 3;
constexpr long HintStateLimit = 150000;

constexpr platform::Colour MarkColour = platform::rgb(255, 214, 0);
constexpr platform::Colour MarkEdge = platform::rgb(40, 30, 0);
constexpr int Cell = 32;

bool hintsApply(const Shell& shell) {
  const World& world = shell.world;
  return shell.aids.on && world.goalMode && !world.gridMode && !world.playerDead && !world.levelPassed;
}

void sayHint(Shell& shell, const char* text, Then then) {
  askPaused(shell, text, "Hint...", platform::BoxButtons::Ok,
            [then = std::move(then)](platform::BoxAnswer) {
              if (then) then();
            });
}

// A frame of two pixels around the cell, dark outside so that it reads on
// any floor.
void drawCellFrame(platform::Surface& surface, int left, int top) {
  surface.fillRect(left - 1, top - 1, left + Cell + 1, top + 3, MarkEdge);
  surface.fillRect(left - 1, top + Cell - 3, left + Cell + 1, top + Cell + 1, MarkEdge);
  surface.fillRect(left - 1, top - 1, left + 3, top + Cell + 1, MarkEdge);
  surface.fillRect(left + Cell - 3, top - 1, left + Cell + 1, top + Cell + 1, MarkEdge);
  surface.fillRect(left, top, left + Cell, top + 2, MarkColour);
  surface.fillRect(left, top + Cell - 2, left + Cell, top + Cell, MarkColour);
  surface.fillRect(left, top, left + 2, top + Cell, MarkColour);
  surface.fillRect(left + Cell - 2, top, left + Cell, top + Cell, MarkColour);
}

// An arrowhead in the cell the crate goes to, pointing on: rows (or
// columns) of shrinking length from its base by the crate.
void drawArrowhead(platform::Surface& surface, int left, int top, int direction) {
  constexpr int Length = 12, Base = 11;
  const int middleX = left + Cell / 2, middleY = top + Cell / 2;
  for (int k = 0; k < Length; ++k) {
    const int half = Base - Base * k / Length;
    switch (direction) {
      case 0: surface.fillRect(left - 2 - k, middleY - half, left - 1 - k, middleY + half, MarkColour); break;
      case 1: surface.fillRect(left + Cell + 1 + k, middleY - half, left + Cell + 2 + k, middleY + half, MarkColour); break;
      case 2: surface.fillRect(middleX - half, top - 2 - k, middleX + half, top - 1 - k, MarkColour); break;
      default: surface.fillRect(middleX - half, top + Cell + 1 + k, middleX + half, top + Cell + 2 + k, MarkColour); break;
    }
  }
}

}  // namespace

void showHint(Shell& shell, Then then) {
  // Whatever comes of it, the key goes on as every key does afterwards.
  const auto done = [&then] {
    if (then) then();
  };
  shell.hint = HintMark{};
  if (!hintsApply(shell)) return done();
  const solve::Extracted position = solve::puzzleInPlay(shell.world);
  // A crate between two cells: the walk under way ends first.
  if (!position.puzzle) return done();
  bool complete = false;
  const std::optional<solve::Solution> win = solve::solve(*position.puzzle, HintStateLimit, &complete, HintWeight);
  if (!win) {
    sayHint(shell, complete ? "no solution from here, undo" : "No hint could be found from here.",
            std::move(then));
    return;
  }
  if (win->pushes.empty()) return done();  // passed already, as the next tick will tell
  const solve::Push& push = win->pushes.front();
  shell.hint.shown = true;
  shell.hint.level = shell.world.levelNumber;
  shell.hint.cell = position.puzzle->crates[static_cast<size_t>(push.crate)];
  shell.hint.direction = push.direction;
  showPlayFrame(shell);
  done();
}

void hintAfterTick(Shell& shell) {
  if (!shell.hint.shown) return;
  bool pushed = false;
  for (const Event& event : shell.world.events) pushed = pushed || event.kind == EventKind::BlockPushed;
  if (pushed || !hintsApply(shell) || shell.hint.level != shell.world.levelNumber || !shell.world.started)
    shell.hint.shown = false;
}

void drawHint(platform::Surface& surface, const Shell& shell) {
  if (!shell.hint.shown) return;
  const int left = (shell.hint.cell % solve::Columns) * Cell;
  const int top = (shell.hint.cell / solve::Columns) * Cell;
  drawCellFrame(surface, left, top);
  drawArrowhead(surface, left, top, shell.hint.direction);
}

}  // namespace zandrix
