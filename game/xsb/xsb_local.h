// What the reader and the level's side of the notation share.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zandrix::xsb {

// Where a board breaks a rule of a valid puzzle: its row and column from 0,
// or row -1 for the board as a whole.
struct BoardFault {
  int row = -1;
  int column = 0;
  std::string reason;
};

// The first rule the board breaks, if any: at most 20 x 15 cells, only the
// notation's characters (floor as ' '), one player, as many goals as crates
// and at least one, and the player's room closed by walls.
std::optional<BoardFault> boardFault(const std::vector<std::string>& rows);

}  // namespace zandrix::xsb
