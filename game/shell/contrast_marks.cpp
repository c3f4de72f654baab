// The high-contrast marks: the grid levels' infotrons, enemies and exits,
// and the goals and crates on goals of Sokoban, told apart by shape, drawn in white with a black edge over their cells so
// that each reads against any ground (white on black is 21 : 1), whatever
// colours a player can or cannot tell apart.
#include <array>
#include <string_view>

#include "game/shell/shell.h"
#include "game/world/layout.h"

namespace zandrix {

namespace {

using Glyph = std::array<std::string_view, layout::TileSize>;

// W white, K black, anything else leaves the picture as it is.
constexpr Glyph InfotronMark = {
    "....KK....", "...KWWK...", "..KWKKWK..", ".KWK..KWK.", "KWK....KWK",
    "KWK....KWK", ".KWK..KWK.", "..KWKKWK..", "...KWWK...", "....KK....",
};
constexpr Glyph EnemyMark = {
    "KK......KK", "KWK....KWK", ".KWK..KWK.", "..KWKKWK..", "...KWWK...",
    "...KWWK...", "..KWKKWK..", ".KWK..KWK.", "KWK....KWK", "KK......KK",
};
constexpr Glyph ExitMark = {
    "KKKKKKKKKK", "KWWWWWWWWK", "KWKKKKKKWK", "KWK....KWK", "KWK....KWK",
    "KWK....KWK", "KWK....KWK", "KWKKKKKKWK", "KWWWWWWWWK", "KKKKKKKKKK",
};

// Sokoban: a goal is a square with a dot, a crate on its goal a check on
// black, drawn whole so that it covers the goal's mark beneath it.
constexpr Glyph GoalMark = {
    "..KKKKKK..", ".KWWWWWWK.", "KWKKKKKKWK", "KWK....KWK", "KWK.KK.KWK",
    "KWK.KK.KWK", "KWK....KWK", "KWKKKKKKWK", ".KWWWWWWK.", "..KKKKKK..",
};
constexpr Glyph CrateOnGoalMark = {
    "KKKKKKKKKK", "KKKKKKKKWK", "KKKKKKKWWK", "KKKKKKWWKK", "KWKKKWWKKK",
    "KWWKWWKKKK", "KKWWWKKKKK", "KKKWKKKKKK", "KKKKKKKKKK", "KKKKKKKKKK",
};

const Glyph* markOf(uint8_t tile) {
  switch (tile) {
    case Infotron: return &InfotronMark;
    case StarEnemy:
    case OrbEnemy: return &EnemyMark;
    case ExitDoor: return &ExitMark;
    default: return nullptr;
  }
}

void drawGlyph(platform::Surface& surface, const Glyph& glyph, int left, int top) {
  for (int y = 0; y < layout::TileSize; ++y) {
    for (int x = 0; x < layout::TileSize; ++x) {
      const char ink = glyph[static_cast<size_t>(y)][static_cast<size_t>(x)];
      if (ink == 'W') surface.setPixel(left + x, top + y, platform::rgb(255, 255, 255));
      if (ink == 'K') surface.setPixel(left + x, top + y, platform::rgb(0, 0, 0));
    }
  }
}

// The marks of a goal-mode level, at the middle of each 32-pixel record.
void drawGoalMarks(platform::Surface& surface, const World& world) {
  constexpr int Middle = 16 - layout::TileSize / 2;
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < world.blockCount; ++i) {
      const Block& block = world.block(i);
      const bool goal = block.has(ActorPass) && block.has(BlockPass);
      const bool crateOnGoal = block.has(Pushable) && world.boxOnGoal[static_cast<size_t>(i)] != 0;
      if (pass == 0 && goal) drawGlyph(surface, GoalMark, block.x + Middle, block.y + Middle);
      if (pass == 1 && crateOnGoal) drawGlyph(surface, CrateOnGoalMark, block.x + Middle, block.y + Middle);
    }
  }
}

}  // namespace

void drawContrastMarks(platform::Surface& surface, const World& world) {
  if (!world.gridMode) {
    if (world.goalMode) drawGoalMarks(surface, world);
    return;
  }
  for (int r = 0; r < GridRows; ++r) {
    for (int c = 0; c < GridColumns; ++c) {
      if (const Glyph* glyph = markOf(world.cell(r, c))) {
        drawGlyph(surface, *glyph, layout::EditorLeft + layout::TileSize * c,
                  layout::EditorBoardTop + layout::TileSize * r);
      }
    }
  }
}

}  // namespace zandrix
