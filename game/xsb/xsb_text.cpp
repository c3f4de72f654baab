// Reading and writing the notation's text.
#include <algorithm>
#include <cctype>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/xsb/xsb.h"
#include "game/xsb/xsb_local.h"

namespace zandrix::xsb {

namespace {

// Reads text in two stages and writes it back. Reader takes the lines one by one and gathers raw
// boards with their titles and solutions; puzzleOfRaw then cleans each board and has boardFault
// judge it, so one bad board leaves the others readable. Rows keep their line number and indent
// until that second stage, which lets a refusal point into the file. What a line means depends on
// the lines before it, so they must be taken in file order.
constexpr std::string_view BoardCharacters = "#@+$*.-_ ";

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Strips '\r' too, which a line cut at '\n' may still carry. The result is a view into the
// caller's text, not a copy.
std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (isBlank(text.front()) || text.front() == '\r')) text.remove_prefix(1);
  while (!text.empty() && (isBlank(text.back()) || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

// The line without its line break and the blanks at its end.
std::string_view rightTrimmed(std::string_view text) {
  while (!text.empty() && (isBlank(text.back()) || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

bool onlyBoardCharacters(std::string_view line) {
  return std::all_of(line.begin(), line.end(),
                     [](char c) { return BoardCharacters.find(c) != std::string_view::npos; });
}

// A board line; within a board, every line of the board's characters goes on
// with it (a row may hold no wall where the room is walled from above).
bool isBoardLine(std::string_view line, bool inBoard) {
  const std::string_view content = trimmed(line);
  // A blank line ends a board, even where a row of bare floor was meant; such a row needs a '-' or
  // '_'.
  if (content.empty()) return false;
  // Accepted whatever follows the '#', so that a stray character gets the board refused with its
  // column instead of turning the row into a title.
  if (content.front() == '#') return true;
  if (!onlyBoardCharacters(line)) return false;
  return inBoard || content.find('#') != std::string_view::npos;
}

bool isMoveLetter(char c) { return std::string_view("lurdLURD").find(c) != std::string_view::npos; }

// Digits alone are no solution: "3l 2U" passes, "12" doesn't, and neither does an empty line.
bool isSolutionLine(std::string_view line) {
  const std::string_view content = trimmed(line);
  bool letter = false;
  for (char c : content) {
    if (isMoveLetter(c)) {
      letter = true;
    } else if (!std::isdigit(static_cast<unsigned char>(c)) && !isBlank(c)) {
      return false;
    }
  }
  return letter;
}

// The text after "key:" when the line starts with it, in any case.
std::optional<std::string_view> afterKey(std::string_view line, std::string_view key) {
  const std::string_view content = trimmed(line);
  // Leaves room for the colon, so the index below stays in range. "Title:" alone passes and gives
  // an empty text, which differs from nullopt. The key must be given in lower case, as only the
  // line's letters are lowered.
  if (content.size() < key.size() + 1) return std::nullopt;
  for (size_t i = 0; i < key.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(content[i])) != key[i]) return std::nullopt;
  }
  if (content[key.size()] != ':') return std::nullopt;
  return trimmed(content.substr(key.size() + 1));
}

// "Author: ...", "Comment: ...": a word and a colon, which name no board.
bool isFieldLine(std::string_view line) {
  const std::string_view content = trimmed(line);
  const size_t colon = content.find(':');
  if (colon == std::string_view::npos || colon == 0) return false;
  // Letters only before the colon: "Author: A" is a field, but "Level 3: A" is text that may title
  // a board.
  return std::all_of(content.begin(), content.begin() + static_cast<std::ptrdiff_t>(colon),
                     [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; });
}

struct RawRow {
  int line = 0;
  std::string text;
};

// A board as gathered, before any rule is applied. solutionLine stays 0 until moves come;
// solutionTooLong also marks a solution that isn't LURD at all.
struct RawBoard {
  std::string title;
  bool titledByTitleLine = false;
  std::vector<RawRow> rows;
  std::string solution;
  bool solutionTooLong = false;
  int solutionLine = 0;
};

// Appends the moves of a LURD line, spelling out run lengths; false once the
// solution would pass MaxSolutionMoves.
bool appendMoves(std::string& solution, std::string_view line) {
  size_t run = 0;
  bool counted = false;
  for (char c : line) {
    if (std::isdigit(static_cast<unsigned char>(c))) {
      // Held at one past the limit, so the number can't overflow however many digits come, yet is
      // still too large: "999999999l" stops at 200001 and is refused below.
      run = std::min<size_t>(run * 10 + static_cast<size_t>(c - '0'), MaxSolutionMoves + 1);
      counted = true;
    } else if (isMoveLetter(c)) {
      // `counted` tells "0l", which adds nothing, from a bare "l", which adds one move. Blanks
      // don't reset the run, so "3 l" equals "3l"; a number with no letter after it is dropped.
      const size_t count = counted ? run : 1;
      if (solution.size() + count > MaxSolutionMoves) return false;
      solution.append(count, c);
      run = 0;
      counted = false;
    }
  }
  return true;
}

// A small state machine over lines: the flags hold what the previous lines were, and the pending
// title waits for the board it will name.
class Reader {
 public:
  std::vector<RawBoard> boards;

  void take(int number, std::string_view line) {
    if (isBoardLine(line, inBoard_)) {
      textSinceBoard_ = false;
      if (!inBoard_) {
        boards.emplace_back();
        // The first row uses up the pending title; clearing it keeps the same title from naming
        // the board after this one as well.
        boards.back().title = pendingTitle_;
        boards.back().titledByTitleLine = pendingFromTitleLine_;
        pendingTitle_.clear();
        pendingFromTitleLine_ = false;
        inBoard_ = true;
      }
      boards.back().rows.push_back({number, std::string(rightTrimmed(line))});
      return;
    }
    // Both flags are read before they are cleared. Any line that is neither a row nor moves
    // therefore breaks the chain, a blank one included, and LURD letters further down are taken as
    // text.
    const bool rightBelowBoard = inBoard_ || movesGoOn_;
    inBoard_ = false;
    movesGoOn_ = false;
    const std::string_view content = trimmed(line);
    if (content.empty()) return;
    // Tested before the titles, so a word such as "Dull" right below a board is read as four
    // moves.
    if (!boards.empty() && rightBelowBoard && isSolutionLine(line)) {
      addMoves(number, content);
      return;
    }
    if (content.front() == ';') {
      nameNextBoard(trimmed(content.substr(1)), false);
    } else if (auto solution = afterKey(line, "solution"); solution && !boards.empty()) {
      // An explicit "Solution:" replaces moves already gathered below the board. Before the first
      // board the line falls through and is ignored as a field.
      boards.back().solution.clear();
      if (!solution->empty()) addMoves(number, *solution);
      movesGoOn_ = true;
    } else if (auto title = afterKey(line, "title")) {
      // With "Title: A", board, "Title: B", board, the first board already has its title line, so
      // B goes to the second. With the titles below their boards, each finds its board untitled
      // and names it.
      if (!boards.empty() && !textSinceBoard_ && !boards.back().titledByTitleLine) {
        boards.back().title = std::string(*title);
        boards.back().titledByTitleLine = true;
      } else {
        nameNextBoard(*title, true);
      }
    } else if (!isFieldLine(line)) {
      nameNextBoard(content, false);
    }
  }

 private:
  // Needs a board to add to; both callers check. The first line of moves is the one a refusal will
  // name. Bad moves only mark the board here, and puzzleOfRaw refuses it later.
  void addMoves(int number, std::string_view moves) {
    RawBoard& board = boards.back();
    if (board.solutionLine == 0) board.solutionLine = number;
    if (!isSolutionLine(moves) || !appendMoves(board.solution, moves)) board.solutionTooLong = true;
    movesGoOn_ = true;
  }

  void nameNextBoard(std::string_view text, bool fromTitleLine) {
    textSinceBoard_ = true;
    // The first plain text wins over later text, but a title line replaces it: "; Level 3" then
    // "Title: Maze" gives "Maze". Of several title lines with text, the first stays.
    if (!pendingTitle_.empty() && !fromTitleLine) return;
    if (pendingFromTitleLine_ && fromTitleLine) return;
    pendingTitle_ = std::string(text.substr(0, 200));
    pendingFromTitleLine_ = fromTitleLine;
  }

  bool inBoard_ = false;
  bool movesGoOn_ = false;
  // A title or text line has come since the last board: a "Title:" line
  // then names the next board.
  bool textSinceBoard_ = false;
  std::string pendingTitle_;
  bool pendingFromTitleLine_ = false;
};

// The board's rows without the blanks that every row begins with.
size_t commonIndent(const std::vector<RawRow>& rows) {
  // npos, the largest size_t, serves as "none yet". Rows of bare floor don't count, and indents of
  // 4, 2 and 3 give 2.
  size_t indent = std::string::npos;
  for (const RawRow& row : rows) {
    const size_t first = row.text.find_first_not_of(" -_");
    if (first != std::string::npos) indent = std::min(indent, first);
  }
  return indent == std::string::npos ? 0 : indent;
}

// Returns nothing on success. After a refusal `puzzle` may be half filled and must be dropped.
std::optional<Refusal> puzzleOfRaw(const RawBoard& raw, Puzzle& puzzle) {
  const size_t indent = commonIndent(raw.rows);
  puzzle.title = raw.title;
  puzzle.line = raw.rows.front().line;
  for (const RawRow& row : raw.rows) {
    for (size_t x = 0; x < row.text.size(); ++x) {
      const char c = row.text[x];
      // Checked on the raw row, where x is still the file's column. A tab is caught here as well,
      // as "a character of code 9".
      if (BoardCharacters.find(c) == std::string_view::npos) {
        const std::string shown = std::isprint(static_cast<unsigned char>(c))
                                      ? "'" + std::string(1, c) + "'"
                                      : "a character of code " + std::to_string(static_cast<unsigned char>(c));
        return Refusal{row.line, static_cast<int>(x) + 1, shown + " is no Sokoban notation"};
      }
    }
    std::string cells = row.text.size() > indent ? row.text.substr(indent) : std::string();
    std::replace(cells.begin(), cells.end(), '-', ' ');
    std::replace(cells.begin(), cells.end(), '_', ' ');
    // Trimmed again because a trailing '-' or '_' has only now become floor. For a row of floor
    // alone find_last_not_of gives npos, and npos + 1 wraps to 0, which empties the row.
    cells.erase(cells.find_last_not_of(' ') + 1);
    puzzle.rows.push_back(std::move(cells));
  }
  // Undoes the cut indent: with an indent of 2, cell 4 is column 7 of the file.
  auto columnOf = [&](int x) { return static_cast<int>(indent) + x + 1; };
  auto lineOf = [&](int y) { return raw.rows[static_cast<size_t>(y)].line; };
  if (std::optional<BoardFault> fault = boardFault(puzzle.rows)) {
    if (fault->row < 0) return Refusal{puzzle.line, 0, fault->reason};
    return Refusal{lineOf(fault->row), columnOf(fault->column), fault->reason};
  }
  if (raw.solutionTooLong) {
    return Refusal{raw.solutionLine, 0,
                   "the solution is no LURD string of at most " + std::to_string(MaxSolutionMoves) +
                       " moves"};
  }
  puzzle.solution = raw.solution;
  return std::nullopt;
}

}  // namespace

// Expects floor as ' ' only; a '-' or '_' left in a row is refused as foreign. The checks run from
// size to contents to the closed room, and the first that fails is returned.
std::optional<BoardFault> boardFault(const std::vector<std::string>& rows) {
  const int height = static_cast<int>(rows.size());
  int width = 0;
  for (const std::string& row : rows) width = std::max(width, static_cast<int>(row.size()));
  if (height == 0 || width == 0) return BoardFault{-1, 0, "the puzzle holds no board"};
  if (width > MaxColumns || height > MaxRows) {
    return BoardFault{-1, 0,
                      "the puzzle is " + std::to_string(width) + " x " + std::to_string(height) +
                          " cells, larger than the 20 x 15 cells of the screen"};
  }
  // Makes rows of uneven length a full rectangle of floor, so a row that lacks its right wall
  // shows up as a gap in the room.
  auto at = [&](int y, int x) {
    const std::string& row = rows[static_cast<size_t>(y)];
    return x < static_cast<int>(row.size()) ? row[static_cast<size_t>(x)] : ' ';
  };
  int crates = 0, goals = 0, players = 0, playerX = 0, playerY = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      switch (at(y, x)) {
        case '$': ++crates; break;
        case '*': ++crates; ++goals; break;
        case '.': ++goals; break;
        case '+': ++goals; [[fallthrough]];
        case '@':
          if (++players == 2) return BoardFault{y, x, "a second player stands here; a puzzle has one"};
          playerX = x;
          playerY = y;
          break;
        case '#': case ' ': break;
        default: return BoardFault{y, x, "'" + std::string(1, at(y, x)) + "' is no Sokoban notation"};
      }
    }
  }
  if (players == 0) return BoardFault{-1, 0, "the puzzle has no player"};
  if (crates == 0) return BoardFault{-1, 0, "the puzzle has no crates"};
  if (crates != goals) {
    return BoardFault{-1, 0,
                      "the puzzle has " + std::to_string(crates) + " crates but " + std::to_string(goals) +
                          " goals; they must be equal"};
  }
  // The player's room: every cell the player could reach with the crates
  // gone must lie inside walls, else the player walks off the board.
  std::vector<uint8_t> seen(static_cast<size_t>(width * height), 0);
  // Pairs are row first, then column. A cell is marked as it is queued, so it enters once at most
  // and the search ends after 300 cells at the latest.
  std::deque<std::pair<int, int>> queue{{playerY, playerX}};
  seen[static_cast<size_t>(playerY * width + playerX)] = 1;
  constexpr int dx[] = {-1, 1, 0, 0};
  constexpr int dy[] = {0, 0, -1, 1};
  while (!queue.empty()) {
    const auto [y, x] = queue.front();
    queue.pop_front();
    for (int d = 0; d < 4; ++d) {
      const int ny = y + dy[d], nx = x + dx[d];
      // Reaching the edge of the rectangle means no wall stopped the walk. The fault names the
      // last cell inside, since the one outside has no place in the text.
      if (ny < 0 || nx < 0 || ny >= height || nx >= width) {
        return BoardFault{y, x, "the room is not closed by walls here"};
      }
      if (at(ny, nx) == '#' || seen[static_cast<size_t>(ny * width + nx)]) continue;
      seen[static_cast<size_t>(ny * width + nx)] = 1;
      queue.emplace_back(ny, nx);
    }
  }
  return std::nullopt;
}

std::string describe(const Refusal& refusal) {
  std::string where = "line " + std::to_string(refusal.line);
  if (refusal.column > 0) where += ", column " + std::to_string(refusal.column);
  return where + ": " + refusal.reason;
}

Collection readPuzzles(std::string_view text) {
  Collection collection;
  if (text.size() > MaxTextBytes) {
    collection.refused.push_back({1, 0, "the file is larger than 4 MiB"});
    return collection;
  }
  Reader reader;
  int number = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    reader.take(++number, text.substr(start, end - start));
    start = end + 1;
  }
  // Boards are judged only after the last line, because a title or solution may come below its
  // board. Each ends up in one of the two lists, and the line after this loop covers a text
  // without boards, so the result is never empty.
  for (const RawBoard& raw : reader.boards) {
    Puzzle puzzle;
    if (std::optional<Refusal> refusal = puzzleOfRaw(raw, puzzle)) {
      collection.refused.push_back(std::move(*refusal));
    } else {
      collection.puzzles.push_back(std::move(puzzle));
    }
  }
  if (reader.boards.empty()) collection.refused.push_back({1, 0, "the file holds no puzzle"});
  return collection;
}

std::string writePuzzles(const std::vector<Puzzle>& puzzles) {
  std::string text;
  for (const Puzzle& puzzle : puzzles) {
    std::string title = puzzle.title;
    // A line break inside a title would make its rest a line of its own, which could be read as a
    // row or another title.
    std::replace_if(title.begin(), title.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    if (!title.empty()) text += "; " + title + "\n";
    // A row of floor alone would end the board: its floor is written '-'.
    for (const std::string& row : puzzle.rows) text += (row.empty() ? std::string("-") : row) + "\n";
    // Must stand directly below the last row, as the reader takes bare moves only there.
    if (!puzzle.solution.empty()) text += puzzle.solution + "\n";
    // Without the blank line, two boards with neither title nor solution between them would be
    // read as one.
    text += "\n";
  }
  return text;
}

}  // namespace zandrix::xsb
