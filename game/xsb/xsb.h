// Sokoban's plain-text notation, in which Sokoban players exchange puzzles:
// '#' wall, '@' player, '+' player on a goal, '$' crate, '*' crate on a goal,
// '.' goal, ' ' (or '-', '_') floor; several puzzles to a file, titled by the
// comment lines, with their solutions as LURD strings (l r u d walk, L R U D
// push). The text is read into the game's goal-mode levels and written from
// them; every read is bounded, so that no file makes it crash or hang.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/world/world.h"

namespace zandrix::xsb {

// A file longer than this is refused whole, unread.
constexpr size_t MaxTextBytes = 4u << 20;
// A puzzle is played on the cells of one screen.
constexpr int MaxColumns = PlayWidth / 32;  // 20
constexpr int MaxRows = PlayHeight / 32;    // 15
// A solution longer than this (after its run lengths are spelled out) is
// refused: no puzzle on one screen needs it, and a run length such as
// "999999999l" must not make the reader spell out a billion letters.
constexpr size_t MaxSolutionMoves = 200000;

struct Puzzle {
  std::string title;
  // The board, one string a row, in the notation's own characters with the
  // floor as ' ' and no floor at a row's end. A valid puzzle: at most 20 x 15
  // cells, one player, as many goals as crates (at least one), the player's
  // room closed by walls.
  std::vector<std::string> rows;
  // l r u d walk, L R U D push; empty when the file gave none.
  std::string solution;
  // Where the board began in the file (1-based), for what is said of it.
  int line = 0;
};

// A puzzle of the file that is not read, with the place that tells why.
struct Refusal {
  int line = 0;    // 1-based
  int column = 0;  // 1-based; 0 when the whole puzzle is meant
  std::string reason;
};
// "line 4, column 7: the room is not closed by walls"
std::string describe(const Refusal& refusal);

struct Collection {
  std::vector<Puzzle> puzzles;
  std::vector<Refusal> refused;
};

// Every puzzle of the text, in order; the ones that break a rule of a valid
// puzzle are refused with their line and column, and the rest are still read.
//
// A board line is one whose first character other than a blank is '#', or
// one made only of the board's characters that holds a '#'; the board lines
// that follow each other form one board. A line starting with ';' is a
// comment, "Title: T" a title, and any other line text; the first comment or
// text line since the last board titles the next board, but "Title: T" after
// a board titles that board (the two places files put titles). A solution
// is "Solution: LURD" after a board, or lines of LURD letters (with run
// lengths such as "3l") right below its last row; "Solution:" may also go on
// over the lines below it.
Collection readPuzzles(std::string_view text);

// The puzzles as text the reader gives back: each titled by "; TITLE", its
// rows, its solution on the line below, a blank line after it.
std::string writePuzzles(const std::vector<Puzzle>& puzzles);

// The records a goal-mode level is made of, each taken as the level holds it:
// a wall, a crate, a goal square and the player with its six animations.
struct Pieces {
  Block wall;
  Block crate;
  Block goal;
  Actor player;
};

// The pieces of a goal-mode level: its first block that stops the player, its
// first crate, its first goal square and its player. Nothing, with the reason,
// when it lacks one of them.
std::optional<Pieces> piecesOf(const World& world, std::string& whyNot);

// The puzzle as a goal-mode level in the world's tables (those before are
// released): centred on the screen, the walls and crates row by row, then the
// goal squares (drawn after the crates, so a goal's mark shows on the crate
// that covers it), then the player. The tables as a file would hold them;
// the level's header is version 2. The puzzle must be a valid one.
void buildLevel(const Puzzle& puzzle, const Pieces& pieces, World& world);

// The puzzle a goal-mode level holds (the player's room as it lies on the
// screen, cut to the cells that hold something), titled `title`; nothing,
// with the reason, when the level is no such puzzle.
std::optional<Puzzle> puzzleOf(const World& world, const std::string& title, std::string& whyNot);

}  // namespace zandrix::xsb
