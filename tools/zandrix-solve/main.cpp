// zandrix-solve: proves native levels winnable and writes their solution
// scripts for zandrix-headless.
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "game/levels/levels.h"
#include "tools/zandrix-solve/plans.h"
#include "tools/zandrix-solve/replay.h"
#include "tools/zandrix-solve/sokoban.h"

namespace {

namespace solve = zandrix::solve;

const char* const usage =
    "usage: zandrix-solve sokoban LEVEL [-o SCRIPT] [--seed N]\n"
    "           search the fewest pushes that pass a goal-mode level and write the replay\n"
    "       zandrix-solve route LEVEL ROUTE [-o SCRIPT] [--seed N]\n"
    "           play a hand-written route on the level and write the replay\n"
    "LEVEL is a compiled native level file; the replay is played on the game's rules\n"
    "and must end with the level passed and the player alive. The seed (default 7)\n"
    "is the one the replay will be run with.\n";

struct Options {
  std::vector<std::string> words;
  std::string output;
  uint32_t seed = 7;
};

std::optional<Options> parse(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    std::string word = argv[i];
    if ((word == "-o" || word == "--seed") && i + 1 < argc) {
      std::string value = argv[++i];
      if (word == "-o") {
        // The replay runs in a folder of its own: the script's place is fixed first.
        options.output = std::filesystem::absolute(value).string();
        continue;
      }
      auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), options.seed);
      if (error != std::errc() || end != value.data() + value.size()) return std::nullopt;
    } else {
      options.words.push_back(word);
    }
  }
  return options;
}

std::optional<std::string> readText(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool writeScript(const std::string& file, const std::string& header, const std::string& script) {
  if (file.empty()) {
    std::cout << header << script;
    return true;
  }
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << header << script;
  out.close();
  return !out.fail();
}

// The script is written also when the level is not passed, so that a route
// can be mended from where it went wrong; the status tells.
int finish(const solve::Replay& replay, const Options& options, const std::string& header) {
  if (!writeScript(options.output, header, replay.script())) {
    std::cerr << "zandrix-solve: " << options.output << " cannot be written\n";
    return 1;
  }
  if (!replay.passed()) {
    std::cerr << "zandrix-solve: the replay ends after " << replay.ticks()
              << " ticks without passing the level\n";
    return 1;
  }
  return 0;
}

int sokoban(const Options& options) {
  auto world = std::make_unique<zandrix::World>();
  if (!zandrix::readLevelFile(*world, options.words[1])) {
    std::cerr << "zandrix-solve: " << options.words[1] << " is no level file\n";
    return 1;
  }
  zandrix::computeOpaqueBounds(*world);
  solve::Extracted extracted = solve::extractPuzzle(*world);
  if (!extracted.puzzle) {
    std::cerr << "zandrix-solve: " << options.words[1] << ": " << extracted.error << "\n";
    return 1;
  }
  bool complete = true;
  std::optional<solve::Solution> solution = solve::solve(*extracted.puzzle, 3000000, &complete);
  if (!solution) {
    std::cerr << "zandrix-solve: " << options.words[1]
              << (complete ? ": no sequence of pushes passes it\n"
                           : ": the search stops at 3000000 positions without a win\n");
    return 1;
  }
  solve::Replay replay(options.words[1], options.seed);
  solve::playMoves(replay, *extracted.puzzle, solution->moves);
  std::cerr << options.words[1] << ": fewest pushes " << solution->pushes.size() << ", moves "
            << solution->moves.size() << ", positions searched " << solution->statesSeen
            << ", ticks " << replay.ticks() << "\n";
  std::string header = "# Written by zandrix-solve: fewest pushes " +
                       std::to_string(solution->pushes.size()) + ", moves " +
                       std::to_string(solution->moves.size()) + ".\n# " + solution->moves + "\n";
  return finish(replay, options, header);
}

// The route as the replay names it: from the working directory (the
// repository's top, for scripts/make-lands), so that the line names no path
// of the machine it was written on.
std::string routeName(const std::string& route) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(route, error);
  const std::filesystem::path relative =
      error ? std::filesystem::path() : std::filesystem::proximate(absolute, error);
  if (error || relative.empty() || relative.is_absolute()) {
    return std::filesystem::path(route).filename().generic_string();
  }
  return relative.generic_string();
}

int route(const Options& options) {
  // Named before the replay moves into its own folder.
  const std::string name = routeName(options.words[2]);
  std::optional<std::string> text = readText(options.words[2]);
  if (!text) {
    std::cerr << "zandrix-solve: " << options.words[2] << " cannot be read\n";
    return 1;
  }
  solve::Replay replay(options.words[1], options.seed);
  try {
    solve::playRoute(replay, *text);
  } catch (const solve::ReplayError& error) {
    std::cerr << "zandrix-solve: " << error.what() << "\n";
    finish(replay, options, "# Unfinished: " + std::string(error.what()) + "\n");
    return 1;
  }
  std::cerr << options.words[1] << ": passed in " << replay.ticks() << " ticks\n";
  return finish(replay, options,
                "# Written by zandrix-solve from " + name + ".\n");
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<Options> options = parse(argc, argv);
  if (!options || options->words.empty() || options->words[0] == "--help") {
    std::cout << usage;
    return options && !options->words.empty() ? 0 : 2;
  }
  const std::vector<std::string>& words = options->words;
  try {
    if (words[0] == "sokoban" && words.size() == 2) return sokoban(*options);
    if (words[0] == "route" && words.size() == 3) return route(*options);
  } catch (const solve::ReplayError& error) {
    std::cerr << "zandrix-solve: " << error.what() << "\n";
    return 1;
  }
  std::cerr << usage;
  return 2;
}
