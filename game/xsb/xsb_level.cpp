// Puzzles as goal-mode levels, and goal-mode levels as puzzles.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "game/levels/level_format.h"
#include "game/solve/sokoban.h"
#include "game/xsb/xsb.h"
#include "game/xsb/xsb_local.h"

namespace zandrix::xsb {

namespace {

// Turns boards into goal-mode levels and levels back into boards. piecesOf copies one sample of
// each record out of an existing level, and buildLevel stamps those samples over an emptied world,
// cell by cell. puzzleOf goes the other way: solve::extractPuzzle supplies the cells, which are
// drawn as characters, cut to their bounding box and put to boardFault, the same test the text
// reader applies. A goal square is known by its flags alone, as a block that both actors and
// blocks may pass.
bool isGoalSquare(const Block& block) { return block.has(ActorPass) && block.has(BlockPass); }

// Copies the whole sample and changes only its position and fall state. Column 3, row 2 becomes x
// 96, y 64. Blocks are appended at blockCount, so the order of the calls is the order of the
// table.
void place(World& world, const Block& piece, int column, int row) {
  auto block = std::make_unique<Block>(piece);
  block->x = static_cast<int16_t>(column * 32);
  block->y = static_cast<int16_t>(row * 32);
  block->falling = 0;
  world.blocks[static_cast<size_t>(world.blockCount++)] = std::move(block);
}

// Rows carry no floor at their end, so a column past a short row reads as floor.
char cellAt(const Puzzle& puzzle, int x, int y) {
  const std::string& row = puzzle.rows[static_cast<size_t>(y)];
  return x < static_cast<int>(row.size()) ? row[static_cast<size_t>(x)] : ' ';
}

}  // namespace

std::optional<Pieces> piecesOf(const World& world, std::string& whyNot) {
  const Block* wall = nullptr;
  const Block* crate = nullptr;
  const Block* goal = nullptr;
  for (int i = 0; i < world.blockCount; ++i) {
    const Block& block = world.block(i);
    // Pushable is asked first, so a crate is never taken for a goal square or a wall, whatever its
    // pass flags say.
    if (block.has(Pushable)) {
      if (!crate) crate = &block;
    } else if (isGoalSquare(block)) {
      if (!goal) goal = &block;
    } else if (!block.has(ActorPass) && !wall) {
      wall = &block;
    }
  }
  const Actor* player = nullptr;
  for (int i = 0; i < world.actorCount && !player; ++i) {
    if (world.actor(i).kind == Player) player = &world.actor(i);
  }
  if (!world.goalMode) whyNot = "the level is not in goal mode";
  else if (!wall) whyNot = "the level holds no wall";
  else if (!crate) whyNot = "the level holds no crate";
  else if (!goal) whyNot = "the level holds no goal square";
  else if (!player) whyNot = "the level holds no player";
  else {
    Pieces pieces{*wall, *crate, *goal, *player};
    // Changes the copy in `pieces`; the world is const and keeps its own player as it was.
    levelformat::replaceTransientActorFields(pieces.player);
    return pieces;
  }
  return std::nullopt;
}

void buildLevel(const Puzzle& puzzle, const Pieces& pieces, World& world) {
  world.releaseRecords();
  world.blockCount = 0;
  world.actorCount = 0;
  world.fileVersion = 2;
  world.modes() = {};
  world.goalMode = 1;
  const int height = static_cast<int>(puzzle.rows.size());
  int width = 0;
  for (const std::string& row : puzzle.rows) width = std::max(width, static_cast<int>(row.size()));
  // A board of 7 x 6 cells gets left (20 - 7) / 2 = 6 and top (15 - 6) / 2 = 4. A board over 20 x
  // 15 could make these negative, hence the need for a valid puzzle.
  const int left = (MaxColumns - width) / 2, top = (MaxRows - height) / 2;
  int playerX = 0, playerY = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const char c = cellAt(puzzle, x, y);
      if (c == '#') place(world, pieces.wall, left + x, top + y);
      if (c == '$' || c == '*') place(world, pieces.crate, left + x, top + y);
      if (c == '@' || c == '+') {
        playerX = left + x;
        playerY = top + y;
      }
    }
  }
  // '*' and '+' count in both passes: '*' has its crate already and now gets a goal square in the
  // same cell, '+' has given the player's position.
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const char c = cellAt(puzzle, x, y);
      if (c == '.' || c == '*' || c == '+') place(world, pieces.goal, left + x, top + y);
    }
  }
  auto player = std::make_unique<Actor>(pieces.player);
  player->x = static_cast<int16_t>(playerX * 32);
  player->y = static_cast<int16_t>(playerY * 32);
  player->kind = Player;
  world.actors[0] = std::move(player);
  world.actorCount = 1;
}

std::optional<Puzzle> puzzleOf(const World& world, const std::string& title, std::string& whyNot) {
  const solve::Extracted extracted = solve::extractPuzzle(world);
  if (!extracted.puzzle) {
    whyNot = extracted.error;
    return std::nullopt;
  }
  const solve::Puzzle& cells = *extracted.puzzle;
  std::vector<char> board(solve::Cells, ' ');
  for (int cell = 0; cell < solve::Cells; ++cell) {
    if (cells.wall[static_cast<size_t>(cell)]) board[static_cast<size_t>(cell)] = '#';
    else if (cells.goal[static_cast<size_t>(cell)]) board[static_cast<size_t>(cell)] = '.';
  }
  for (int crate : cells.crates) {
    char& c = board[static_cast<size_t>(crate)];
    // '$' or '*' here means an earlier crate of the list took this cell. The place is told in the
    // level's coordinates: column 5, row 2 reads "160,64".
    if (c == '#' || c == '$' || c == '*') {
      whyNot = "two things stand in one cell at " + std::to_string(crate % solve::Columns * 32) + "," +
               std::to_string(crate / solve::Columns * 32);
      return std::nullopt;
    }
    c = c == '.' ? '*' : '$';
  }
  char& standing = board[static_cast<size_t>(cells.player)];
  if (standing != ' ' && standing != '.') {
    whyNot = "the player stands in a wall or on a crate";
    return std::nullopt;
  }
  standing = standing == '.' ? '+' : '@';
  // The box starts inside out and grows with each cell that isn't floor. The player's cell is
  // marked by now, so it can't stay empty.
  int left = solve::Columns, right = -1, top = solve::Rows, bottom = -1;
  for (int cell = 0; cell < solve::Cells; ++cell) {
    if (board[static_cast<size_t>(cell)] == ' ') continue;
    left = std::min(left, cell % solve::Columns);
    right = std::max(right, cell % solve::Columns);
    top = std::min(top, cell / solve::Columns);
    bottom = std::max(bottom, cell / solve::Columns);
  }
  Puzzle puzzle;
  puzzle.title = title;
  for (int y = top; y <= bottom; ++y) {
    std::string row(board.begin() + y * solve::Columns + left, board.begin() + y * solve::Columns + right + 1);
    row.erase(row.find_last_not_of(' ') + 1);
    puzzle.rows.push_back(std::move(row));
  }
  // Only the reason is passed on, as a level has no text line or column to point at.
  if (std::optional<BoardFault> fault = boardFault(puzzle.rows)) {
    whyNot = fault->reason;
    return std::nullopt;
  }
  return puzzle;
}

}  // namespace zandrix::xsb
