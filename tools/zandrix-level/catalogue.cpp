/*
 * Gathers titles, ideas and pars for a collection's levels into one sorted list. makeCatalogue
 * walks the sources' folder and fills an entry from the numbered source's opening comment, its
 * puzzle file, its replay and its solution script, each read by a helper of its own. The records
 * of pack.zgs follow as entries under level 1. Helpers that find no file or no matching text leave
 * their field unset, so a collection with gaps still yields a catalogue. The final sort is what
 * fixes the order, since the folder is walked in no set order.
 */
#include "tools/zandrix-level/catalogue.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "game/simulation/replay_format.h"

namespace zandrix::level_catalogue {

namespace {

namespace fs = std::filesystem;

std::string readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The comment that opens a level source, its lines joined:
// "Lands 2, Gathering: coins, patrons ... carried."
std::string openingComment(const std::string& text) {
  std::istringstream lines(text);
  std::string line;
  std::string comment;
  while (std::getline(lines, line)) {
    if (line.rfind("#", 0) != 0) break;
    // A line of nothing but '#' and spaces finds no other character, and erasing up to npos then
    // empties it.
    line.erase(0, line.find_first_not_of("# "));
    if (!comment.empty()) comment += ' ';
    comment += line;
  }
  return comment;
}

void titleAndIdeaOfSource(const std::string& comment, CatalogueEntry& entry) {
  // "Lands 2, Gathering: coins, patrons" gives the title "Gathering" and the idea "coins,
  // patrons"; the title ends at the first colon. "Lands 2: Gathering. More" fits only the second
  // form, which gives a title and no idea.
  static const std::regex named(R"(^\w+ \d+, ([^:]+): (.*)$)");
  static const std::regex titled(R"(^\w+ \d+: ([^.]+)\..*$)");
  std::smatch match;
  if (std::regex_match(comment, match, named)) {
    entry.title = match[1];
    entry.idea = match[2];
  } else if (std::regex_match(comment, match, titled)) {
    entry.title = match[1];
  }
}

// "; First Steps" on the first line of a puzzle.
std::string puzzleTitle(const fs::path& puzzle) {
  std::istringstream lines(readText(puzzle));
  std::string first;
  std::getline(lines, first);
  if (first.rfind(";", 0) != 0) return {};
  first.erase(0, first.find_first_not_of("; "));
  while (!first.empty() && (first.back() == '\r' || first.back() == ' ')) first.pop_back();
  return first;
}

std::vector<std::string> packTitles(const fs::path& pack) {
  // The backslash keeps the bracket and the quote apart: side by side they would end the raw
  // string here. In the expression it still matches a plain quote.
  static const std::regex level(R"(^level "([^"]*)\".*$)");
  std::vector<std::string> titles;
  std::istringstream lines(readText(pack));
  std::string line;
  std::smatch match;
  while (std::getline(lines, line)) {
    if (std::regex_match(line, match, level)) titles.push_back(match[1]);
  }
  return titles;
}

std::optional<int64_t> replayTicks(const fs::path& replay) {
  if (!fs::is_regular_file(replay)) return std::nullopt;
  const ReplayReading reading = decodeReplay(readText(replay));
  if (!reading.replay) return std::nullopt;
  // The par is the length of the winning replay, one tick for each entry it holds.
  return static_cast<int64_t>(reading.replay->ticks.size());
}

// "# Written by zandrix-solve: fewest pushes 3, moves 4."
void pushSearchPar(const fs::path& solution, CatalogueEntry& entry) {
  if (!fs::is_regular_file(solution)) return;
  // Searched for anywhere in the first line, as other words stand before it; the example above
  // gives 3 pushes and 4 moves.
  static const std::regex found(R"(fewest pushes (\d+), moves (\d+))");
  std::istringstream lines(readText(solution));
  std::string first;
  std::getline(lines, first);
  std::smatch match;
  if (!std::regex_search(first, match, found)) return;
  entry.parPushes = std::stoll(match[1]);
  entry.parMoves = std::stoll(match[2]);
}

// "levels/lands/" and "levels/lands" both name the collection "lands".
std::string folderName(const fs::path& folder) {
  fs::path normal = folder.lexically_normal();
  // A path that ends in a slash has an empty last part, so the name is taken from its parent.
  if (normal.filename().empty()) normal = normal.parent_path();
  return normal.filename().string();
}

}  // namespace

Catalogue makeCatalogue(const std::string& sources, const std::string& solutions,
                        const std::string& levels) {
  const fs::path from(sources);
  const std::string collection = folderName(from);
  Catalogue catalogue;
  for (const auto& file : fs::directory_iterator(from)) {
    if (file.path().extension() != ".zls") continue;
    const std::string stem = file.path().stem().string();
    // Only names made of digits are levels, which lets stoi read the whole stem: 7.zls is level 7,
    // legend.zls is passed over.
    if (stem.empty() || !std::all_of(stem.begin(), stem.end(), ::isdigit)) continue;
    CatalogueEntry entry;
    entry.key = {std::stoi(stem), 0};
    titleAndIdeaOfSource(openingComment(readText(file.path())), entry);
    const fs::path puzzle = from / "puzzles" / (stem + ".txt");
    if (fs::is_regular_file(puzzle)) entry.title = puzzleTitle(puzzle);
    entry.parTicks = replayTicks(fs::path(levels) / (stem + ".zrp"));
    pushSearchPar(fs::path(solutions) / (collection + "-" + stem + ".txt"), entry);
    catalogue.levels.push_back(entry);
  }
  const fs::path pack = from / "pack.zgs";
  if (fs::is_regular_file(pack)) {
    const std::vector<std::string> titles = packTitles(pack);
    for (size_t k = 0; k < titles.size(); ++k) {
      CatalogueEntry entry;
      const std::string record = std::to_string(k + 1);
      // Titles are counted from 0 and records from 1: the first title gets the key 1, 1 and the
      // replay 1-1.zrp.
      entry.key = {1, static_cast<int32_t>(k + 1)};
      entry.title = titles[k];
      entry.parTicks = replayTicks(fs::path(levels) / ("1-" + record + ".zrp"));
      catalogue.levels.push_back(entry);
    }
  }
  std::sort(catalogue.levels.begin(), catalogue.levels.end(),
            [](const CatalogueEntry& a, const CatalogueEntry& b) { return a.key < b.key; });
  return catalogue;
}

}  // namespace zandrix::level_catalogue
