// A click or a touch on the play view of a goal-mode level in assisted play:
// on a free cell the player walks there by a shortest way round the walls
// and crates, on a crate beside the player it is pushed one cell away. The
// walk is a row of taps queued for the aids, so that the rules see keys a
// player could have pressed. A click while the player still walks is let be.
#include <string>
#include <vector>

#include "game/solve/sokoban.h"
#include "game/shell/shell.h"

namespace zandrix {

namespace {

constexpr int Cell = 32;

KeyEntry entryOfLetter(char letter) {
  switch (letter) {
    case 'l': return keyLeft;
    case 'r': return keyRight;
    case 'u': return keyUp;
    default: return keyDown;
  }
}

// The direction from the player's cell to a neighbouring cell, as a walk
// letter; none when the cells are not neighbours.
std::string stepToward(int from, int to) {
  for (int direction = 0; direction < 4; ++direction)
    if (solve::step(from, direction) == to) return std::string(1, "lrud"[direction]);
  return {};
}

}  // namespace

bool walkToClick(Shell& shell, int x, int y) {
  World& world = shell.world;
  if (!shell.aids.on || !world.goalMode || world.gridMode || world.paused || world.playerDead ||
      world.levelPassed)
    return false;
  if (shell.aids.walk.active || !shell.aids.queue.empty()) return true;
  if (x < 0 || y < 0 || x >= solve::Columns * Cell || y >= solve::Rows * Cell) return true;
  const solve::Extracted position = solve::puzzleInPlay(world);
  if (!position.puzzle) return true;
  const solve::Puzzle& puzzle = *position.puzzle;
  const int cell = (y / Cell) * solve::Columns + x / Cell;
  std::string letters;
  bool crate = false;
  for (int c : puzzle.crates) crate = crate || c == cell;
  if (crate) {
    letters = stepToward(puzzle.player, cell);
  } else if (const std::optional<std::string> walk = solve::walkTo(puzzle, cell)) {
    letters = *walk;
  }
  std::vector<KeyEntry> steps;
  for (char letter : letters) steps.push_back(entryOfLetter(letter));
  queueTaps(shell.aids, world, steps);
  return true;
}

}  // namespace zandrix
