// The lower bound a puzzle's fewest pushes are measured against, to tell a
// puzzle that asks for planning from one that is a walk of easy pushes. Each
// crate is taken alone onto the board, the other crates taken away and the
// player standing where the level starts it, and the fewest pushes that bring
// it onto each goal are counted (a push needs the player on the far side, so
// walls the player cannot get round count too). The bound is the least total
// over the ways of giving every crate a goal of its own. Whatever pushes a
// solution needs beyond it are spent on crates making way for each other, on
// the order the crates must go in and on the player's way round them.
#pragma once

#include <optional>
#include <vector>

#include "game/solve/sokoban.h"

namespace zandrix::solve {

// The fewest pushes that bring a lone crate from `crate` onto each cell, with
// the player starting at `player`; -1 where no pushes bring it.
std::vector<int> lonePushes(const Puzzle& puzzle, int crate, int player);

// None when some crate cannot reach any goal of its own even alone.
std::optional<int> loneCrateBound(const Puzzle& puzzle);

}  // namespace zandrix::solve
