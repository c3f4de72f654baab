// What a replay plays: the push search's moves of a goal-mode puzzle, or a
// route written by hand for a level of lands.
#pragma once

#include <string>

#include "tools/zandrix-solve/replay.h"
#include "game/solve/sokoban.h"

namespace zandrix::solve {

// Walks and pushes the letters of Solution::moves on the game's rules: each
// run of one direction is held until the player, or the crate it pushes,
// stands on the run's last cell.
void playMoves(Replay& replay, const Puzzle& puzzle, const std::string& moves);

// A route, one command a line ('#' starts a comment):
//   left X | right X      hold the key until the player's x is X
//   up Y | down Y         hold the key until the player's y is Y
//                         (X and Y in cells, or CELL+PIXELS, or CELL-PIXELS)
//   hold KEY TICKS        hold Left, Right, Up, Down, Space or Enter so long
//   fire left|right       one step that way with Enter held: a shot
//   bomb                  Space for one tick: place a bomb, or set it off
//   wait TICKS            let the world run
//   land                  wait until the player stands still
//   clear CELLS           wait until every live monster is more than CELLS
//                         cells to the left or right of the player
// Throws ReplayError naming the line that cannot be carried out.
void playRoute(Replay& replay, const std::string& route);

}  // namespace zandrix::solve
