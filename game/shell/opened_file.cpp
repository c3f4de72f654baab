// A file of Sokoban puzzles opened by the player, played in place of the
// collection's levels.
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "game/levels/levels.h"
#include "game/shell/shell.h"
#include "game/xsb/xsb.h"
#include "platform/files/files.h"

namespace zandrix {

namespace {

// The collection's levels looked at for the pictures of a puzzle.
constexpr int PictureLevelsLooked = 200;
// The refusals a box names; the rest are counted.
constexpr size_t RefusalsNamed = 4;

// The wall, crate, goal and player of the collection's first goal-mode level.
std::optional<xsb::Pieces> collectionPieces() {
  // One scratch world serves each level tried, in number order from 1. The first that loads, is in
  // goal mode and yields its pieces ends the search.
  auto scratch = std::make_unique<World>();
  for (int n = 1; n <= PictureLevelsLooked; ++n) {
    // A missing number is skipped rather than ending the search, so gaps in the numbering do no
    // harm.
    if (!platform::fileExists("levels\\" + std::to_string(n) + ".bin")) continue;
    if (loadLevel(*scratch, n).levelNotLoadable || !scratch->goalMode) continue;
    std::string whyNot;
    if (std::optional<xsb::Pieces> pieces = xsb::piecesOf(*scratch, whyNot)) return pieces;
  }
  return std::nullopt;
}

std::string refusalLines(const std::vector<xsb::Refusal>& refused) {
  std::string lines;
  for (size_t i = 0; i < refused.size() && i < RefusalsNamed; ++i) lines += "\n" + xsb::describe(refused[i]);
  // Six refusals give four named lines and then "and 2 more"; four or fewer give no closing line.
  if (refused.size() > RefusalsNamed) {
    lines += "\nand " + std::to_string(refused.size() - RefusalsNamed) + " more";
  }
  return lines;
}

void say(Shell& shell, const std::string& text, Then then) {
  ask(shell, text, "Zandrix...", platform::BoxButtons::Ok, [then = std::move(then)](platform::BoxAnswer) {
    if (then) then();
  });
}

}  // namespace

void openPuzzleFile(Shell& shell, const std::string& path, Then then) {
  std::string whyNot;
  const std::optional<std::string> text = platform::readWholeFile(path, xsb::MaxTextBytes, whyNot);
  if (!text) {
    say(shell, "The file " + path + " " + whyNot + ".", std::move(then));
    return;
  }
  const xsb::Collection collection = xsb::readPuzzles(*text);
  // Up to the last of these checks the shell is untouched, so a file that cannot be played leaves
  // the current level as it was.
  if (collection.puzzles.empty()) {
    say(shell, "The file " + path + " holds no Sokoban puzzle to play:" + refusalLines(collection.refused),
        std::move(then));
    return;
  }
  const std::optional<xsb::Pieces> pieces = collectionPieces();
  if (!pieces) {
    say(shell,
        "Sokoban puzzles are played with the pictures of the Sokoban collection; open the file "
        "there.",
        std::move(then));
    return;
  }
  BuiltLevels built;
  built.only = true;
  for (size_t i = 0; i < collection.puzzles.size(); ++i) {
    auto level = std::make_shared<World>();
    xsb::buildLevel(collection.puzzles[i], *pieces, *level);
    // Levels are keyed from 1 while puzzles count from 0: the first puzzle becomes level 1, the
    // number the world is given below.
    built.levels[static_cast<int32_t>(i + 1)] = std::move(level);
    built.titles[static_cast<int32_t>(i + 1)] = collection.puzzles[i].title;
  }
  shell.built = std::move(built);
  shell.world.levelNumber = 1;
  setAidsOn(shell.aids, shell.world, true);
  // This reads shell.aids.on to pick the frame skip, so it has to follow the switch to assisted
  // play.
  applyPlayChoices(shell);
  if (collection.refused.empty()) {
    if (then) then();
    return;
  }
  const size_t refused = collection.refused.size();
  // Some puzzles were refused but the rest are already set up; the continuation waits for the box
  // to be answered instead of running at once.
  say(shell,
      std::to_string(refused) + (refused == 1 ? " puzzle" : " puzzles") + " of " + path +
          " cannot be played; the other " + std::to_string(collection.puzzles.size()) + " can:" +
          refusalLines(collection.refused),
      std::move(then));
}

}  // namespace zandrix
