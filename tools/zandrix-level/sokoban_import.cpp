/*
 * Turns the text of one Sokoban puzzle into the text of a goal-mode level source. The text is cut
 * into lines, each character is placed on a grid the size of the screen at an offset that centres
 * the puzzle, and the grid is then written out as a map, a list of goal blocks and one player
 * actor. All checks come before the output is built, so a refused puzzle leaves by exception and
 * yields no partial source.
 */
#include "tools/zandrix-level/sokoban_import.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include "tools/zandrix-level/level_source.h"

namespace zandrix::level_source {
namespace {

constexpr int ScreenColumns = 20;
constexpr int ScreenRows = 15;

// A crate and a goal can share a square, so they are kept apart: '*' sets both fields, '.' sets
// only the goal and leaves the map blank.
struct Cell {
  char map = ' ';     // the legend character the cell places: a wall or a crate
  bool goal = false;  // a goal square lies here, placed after the map
};

std::vector<std::string> puzzleLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] == ';') continue;
    // For a line of spaces alone find_last_not_of gives npos, and npos + 1 wraps to 0, so the
    // whole line goes and counts as blank. Trailing spaces would otherwise widen the puzzle and
    // shift its centre.
    line.erase(line.find_last_not_of(' ') + 1);
    // A blank line between rows is kept as a row of floor; only those at either end are dropped
    // below.
    lines.push_back(line);
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  while (!lines.empty() && lines.front().empty()) lines.erase(lines.begin());
  return lines;
}

[[noreturn]] void fail(const std::string& name, const std::string& message) {
  throw SourceError(name + ": " + message);
}

}  // namespace

std::string importSokoban(const std::string& text, const std::string& name,
                          const std::string& legend) {
  std::vector<std::string> lines = puzzleLines(text);
  if (lines.empty()) fail(name, "holds no puzzle");
  const int height = static_cast<int>(lines.size());
  int width = 0;
  for (const std::string& line : lines) width = std::max(width, static_cast<int>(line.size()));
  if (width > ScreenColumns || height > ScreenRows) {
    fail(name, "the puzzle is " + std::to_string(width) + " x " + std::to_string(height) +
                   " cells, larger than the 20 x 15 cells of the screen");
  }
  // The size check above keeps both offsets from going negative. A puzzle 7 wide and 6 high gets
  // left 6 and top 4; the odd cell falls to the right or the bottom.
  const int left = (ScreenColumns - width) / 2, top = (ScreenRows - height) / 2;
  std::vector<std::vector<Cell>> screen(ScreenRows, std::vector<Cell>(ScreenColumns));
  int crates = 0, goals = 0, players = 0, playerX = 0, playerY = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < static_cast<int>(lines[y].size()); ++x) {
      Cell& cell = screen[top + y][left + x];
      char ch = lines[y][x];
      switch (ch) {
        case '#': cell.map = 'S'; break;
        case '$': cell.map = 'k'; ++crates; break;
        case '*': cell.map = 'k'; cell.goal = true; ++crates; ++goals; break;
        case '.': cell.goal = true; ++goals; break;
        // A player on a goal counts the goal here, then falls through to be placed as a player.
        case '+': cell.goal = true; ++goals; [[fallthrough]];
        case '@': ++players; playerX = left + x; playerY = top + y; break;
        case ' ': case '-': case '_': break;
        default:
          fail(name, "line " + std::to_string(y + 1) + " holds '" + std::string(1, ch) +
                         "', which is no Sokoban notation");
      }
    }
  }
  if (crates != goals) {
    fail(name, "the puzzle has " + std::to_string(crates) + " crates but " +
                   std::to_string(goals) + " goals; they must be equal");
  }
  // With no crates and no goals the counts are equal, so this case needs a check of its own.
  if (crates == 0) fail(name, "the puzzle has no crates");
  if (players != 1) fail(name, "the puzzle has " + std::to_string(players) + " players, not one");

  std::ostringstream out;
  out << "mode goal\ninclude " << legend << "\n\n";
  out << "map\n";
  // All 15 rows are written at the full 20 columns, blanks included. The player's square stays
  // blank, as the player follows as an actor.
  for (const auto& row : screen) {
    for (const Cell& cell : row) out << cell.map;
    out << "\n";
  }
  out << "end\n";
  // Blocks are drawn in table order: goal squares come after the crates, so
  // that the mark of a goal shows on the crate that covers it.
  out << "\n";
  for (int y = 0; y < ScreenRows; ++y) {
    for (int x = 0; x < ScreenColumns; ++x) {
      // Positions are the cell times 32: column 3, row 2 gives 96 64.
      if (screen[y][x].goal) out << "block goal " << x * 32 << " " << y * 32 << " Goal\n";
    }
  }
  out << "\nactor Player " << playerX * 32 << " " << playerY * 32 << " health=100 period=4\n"
      << "  anim 0 hero\n  anim 1 heroL1 heroL2\n  anim 2 heroR1 heroR2\n"
      << "  anim 3 heroC1 heroC2\n  anim 4 heroC2 heroC1\n  anim 5 heroDead\nend\n";
  return out.str();
}

}  // namespace zandrix::level_source
