// Any text read as Sokoban puzzles: every puzzle read is a valid one, builds
// a level inside the screen and the tables, comes back from the level as it
// was read, and its written text reads back as the same puzzles.
#include <cstdlib>
#include <memory>
#include <string_view>

#include "game/levels/levels.h"
#include "game/xsb/xsb.h"

using namespace zandrix;

namespace {

xsb::Pieces pieces() {
  xsb::Pieces made;
  Picture full;
  for (int c = 0; c < 32; ++c) {
    for (int r = 0; r < 32; ++r) full.setPixel(c, r, 0xFF808080u);
  }
  made.wall.image = full;
  made.crate.image = full;
  made.crate.flags = Pushable;
  made.goal.image = full;
  made.goal.flags = ActorPass | BlockPass;
  made.player.kind = Player;
  made.player.animations[0].frames[0] = full;
  return made;
}

bool samePuzzles(const std::vector<xsb::Puzzle>& a, const std::vector<xsb::Puzzle>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].rows != b[i].rows || a[i].solution != b[i].solution) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const xsb::Pieces made = pieces();
  static auto world = std::make_unique<World>();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const xsb::Collection collection = xsb::readPuzzles(text);
  for (const xsb::Puzzle& puzzle : collection.puzzles) {
    xsb::buildLevel(puzzle, made, *world);
    if (world->blockCount < 1 || world->blockCount > MaxBlocks || world->actorCount != 1) std::abort();
    for (int i = 0; i < world->blockCount; ++i) {
      const Block& block = world->block(i);
      if (block.x < 0 || block.y < 0 || block.x > PlayWidth - 32 || block.y > PlayHeight - 32) std::abort();
    }
    computeOpaqueBounds(*world);
    std::string whyNot;
    const std::optional<xsb::Puzzle> back = xsb::puzzleOf(*world, puzzle.title, whyNot);
    if (!back || back->rows != puzzle.rows) std::abort();
  }
  const xsb::Collection again = xsb::readPuzzles(xsb::writePuzzles(collection.puzzles));
  if (!again.refused.empty() && !collection.puzzles.empty()) std::abort();
  if (!samePuzzles(again.puzzles, collection.puzzles)) std::abort();
  return 0;
}
