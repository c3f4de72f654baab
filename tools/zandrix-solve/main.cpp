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
#include "platform/files/files.h"
#include "programs/command_line.h"
#include "game/solve/bound.h"
#include "tools/zandrix-solve/plans.h"
#include "tools/zandrix-solve/replay.h"
#include "game/solve/sokoban.h"

namespace {

namespace solve = zandrix::solve;

const char* const usage =
    "usage: zandrix-solve sokoban LEVEL [-o SCRIPT] [--seed N]\n"
    "           search the fewest pushes that pass a goal-mode level and write the replay\n"
    "       zandrix-solve bound LEVEL\n"
    "           print the pushes the crates of a goal-mode level need each alone\n"
    "           (the least total over giving every crate a goal of its own)\n"
    "       zandrix-solve route LEVEL ROUTE [-o SCRIPT] [--seed N]\n"
    "           play a hand-written route on the level and write the replay\n"
    "       zandrix-solve --help | --version\n"
    "LEVEL is a compiled native level file; the replay is played on the game's rules\n"
    "and must end with the level passed and the player alive. The seed (default 7)\n"
    "is the one the replay will be run with.\n";

constexpr const char* ProgramName = "zandrix-solve";
// A route is a level maker's text, held to the limit of a level source.
constexpr size_t MaxRouteBytes = size_t{4} * 1024 * 1024;

// The words keep their order, with the command first and its files after it. An empty output
// stands for the standard output.
struct Options {
  std::vector<std::string> words;
  std::string output;
  // The usage text names this default too, so the two must change together.
  uint32_t seed = 7;
};

// Gives none only for a seed that is not a number in range. Which commands exist and how many
// words they take is left to main.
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
      // The whole value must be used up: "12x" stops at the x and is refused, as are an empty
      // value, a minus sign and a number too large for 32 bits.
      auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), options.seed);
      if (error != std::errc() || end != value.data() + value.size()) return std::nullopt;
    } else {
      options.words.push_back(word);
    }
  }
  return options;
}

// The replay replaces the output whole; without -o it goes to the standard output.
bool writeScript(const std::string& file, const std::string& header, const std::string& script) {
  if (file.empty()) {
    std::cout << header << script;
    // Without the flush a failed write could still sit in the buffer, and the stream would report
    // success.
    std::cout.flush();
    return static_cast<bool>(std::cout);
  }
  return platform::replaceWholeFile(file, header + script) == 0;
}

// The script is written also when the level is not passed, so that a route
// can be mended from where it went wrong; the status tells.
int finish(const solve::Replay& replay, const Options& options, const std::string& header) {
  // When the write fails, that alone is reported, even if the level was not passed either; both
  // cases give status 1.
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

// The puzzle of a compiled goal-mode level, or none with the reason printed.
std::optional<solve::Puzzle> puzzleOf(const std::string& file) {
  auto world = std::make_unique<zandrix::World>();
  if (!zandrix::readLevelFile(*world, file)) {
    std::cerr << "zandrix-solve: " << file << " is no level file\n";
    return std::nullopt;
  }
  zandrix::computeOpaqueBounds(*world);
  solve::Extracted extracted = solve::extractPuzzle(*world);
  if (!extracted.puzzle) std::cerr << "zandrix-solve: " << file << ": " << extracted.error << "\n";
  // The puzzle is a member of a local, which a plain return would copy, so the move is asked for.
  // When extraction failed it is empty, and callers only need to test for that.
  return std::move(extracted.puzzle);
}

// The search works on the extracted puzzle alone. Its moves are then played through a Replay of
// the level file, and it is that replay, not the search, that decides the exit status.
int sokoban(const Options& options) {
  std::optional<solve::Puzzle> puzzle = puzzleOf(options.words[1]);
  if (!puzzle) return 1;
  // Tells two failures apart: still true without a solution, the search has ruled out every
  // sequence of pushes; false, it gave up at the limit. The limit is written again in the message
  // below and must match it.
  bool complete = true;
  std::optional<solve::Solution> solution = solve::solve(*puzzle, 3000000, &complete);
  if (!solution) {
    std::cerr << "zandrix-solve: " << options.words[1]
              << (complete ? ": no sequence of pushes passes it\n"
                           : ": the search stops at 3000000 positions without a win\n");
    return 1;
  }
  solve::Replay replay(options.words[1], options.seed);
  solve::playMoves(replay, *puzzle, solution->moves);
  // The summary goes to standard error because the script itself may be going to standard output.
  std::cerr << options.words[1] << ": fewest pushes " << solution->pushes.size() << ", moves "
            << solution->moves.size() << ", positions searched " << solution->statesSeen
            << ", ticks " << replay.ticks() << "\n";
  // Two lines: the counts, then the moves themselves, so the solution can be read without running
  // the script.
  std::string header = "# Written by zandrix-solve: fewest pushes " +
                       std::to_string(solution->pushes.size()) + ", moves " +
                       std::to_string(solution->moves.size()) + ".\n# " + solution->moves + "\n";
  return finish(replay, options, header);
}

// The route as the replay names it: from the working directory (the
// repository's top, for scripts/make-lands), so that the line names no path
// of the machine it was written on.
std::string routeName(const std::string& route) {
  // The error_code overloads keep a failed lookup from throwing; the name then falls back to the
  // bare file name. From /work, the route /work/a/b.txt is named a/b.txt.
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(route, error);
  const std::filesystem::path relative =
      error ? std::filesystem::path() : std::filesystem::proximate(absolute, error);
  // proximate hands back the absolute path when no relative one exists, as between two drive
  // letters, so that result is turned down as well.
  if (error || relative.empty() || relative.is_absolute()) {
    return std::filesystem::path(route).filename().generic_string();
  }
  return relative.generic_string();
}

int bound(const Options& options) {
  std::optional<solve::Puzzle> puzzle = puzzleOf(options.words[1]);
  if (!puzzle) return 1;
  std::optional<int> total = solve::loneCrateBound(*puzzle);
  if (!total) {
    std::cerr << "zandrix-solve: " << options.words[1]
              << ": some crate reaches no goal of its own even alone\n";
    return 1;
  }
  // Standard output gets the number and nothing else, so a script can read it directly; the
  // reasons for a failure go to standard error.
  std::cout << *total << "\n";
  return 0;
}

int route(const Options& options) {
  // Named before the replay moves into its own folder.
  const std::string name = routeName(options.words[2]);
  std::string whyNot;
  // The text must also be read before the Replay is made, since a relative path is resolved
  // against the working directory.
  std::optional<std::string> text = platform::readWholeFile(options.words[2], MaxRouteBytes, whyNot);
  if (!text) {
    std::cerr << "zandrix-solve: " << options.words[2] << ": " << whyNot << "\n";
    return 1;
  }
  solve::Replay replay(options.words[1], options.seed);
  try {
    solve::playRoute(replay, *text);
  } catch (const solve::ReplayError& error) {
    std::cerr << "zandrix-solve: " << error.what() << "\n";
    // The part played so far is still written, under a header that gives the error. The result of
    // finish is ignored because the status is 1 either way.
    finish(replay, options, "# Unfinished: " + std::string(error.what()) + "\n");
    return 1;
  }
  std::cerr << options.words[1] << ": passed in " << replay.ticks() << " ticks\n";
  return finish(replay, options,
                "# Written by zandrix-solve from " + name + ".\n");
}

}  // namespace

// Help and version are answered first, then unknown options are refused, and only then are the
// words parsed and matched to a command.
int main(int argc, char** argv) {
  namespace command_line = zandrix::command_line;
  platform::ignoreFileSizeLimitSignal();
  if (argc >= 2 && (command_line::isHelp(argv[1]) || command_line::isVersion(argv[1]))) {
    // Help and version stand alone; a further word is refused by name instead of being ignored.
    if (argc > 2) return command_line::refuseUnknown(ProgramName, argv[2]);
    if (command_line::isHelp(argv[1])) {
      std::cout << usage;
    } else {
      command_line::printVersion(ProgramName);
    }
    return 0;
  }
  // This pass runs before parse, which would take an unknown option for a plain word. A lone "-"
  // is let through as a word.
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    if (word == "-o" || word == "--seed") {
      ++i;  // its value may look like anything
    } else if (word.size() > 1 && word.front() == '-') {
      return command_line::refuseUnknown(ProgramName, word);
    }
  }
  std::optional<Options> options = parse(argc, argv);
  if (!options || options->words.empty()) {
    std::cerr << usage;
    return command_line::UsageError;
  }
  const std::vector<std::string>& words = options->words;
  // route catches errors from playing its route by itself, to write the unfinished script. Those
  // thrown while its Replay is being made, and those from sokoban, end here.
  try {
    // The number of words is part of the match, so a known command with a file too many or too few
    // falls through to the usage text.
    if (words[0] == "sokoban" && words.size() == 2) return sokoban(*options);
    if (words[0] == "bound" && words.size() == 2) return bound(*options);
    if (words[0] == "route" && words.size() == 3) return route(*options);
  } catch (const solve::ReplayError& error) {
    std::cerr << "zandrix-solve: " << error.what() << "\n";
    return 1;
  }
  std::cerr << usage;
  return command_line::UsageError;
}
