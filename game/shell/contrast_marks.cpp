// The high-contrast marks of the grid levels: infotrons, enemies and exits
// told apart by shape, drawn in white with a black edge over their cells so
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

}  // namespace

void drawContrastMarks(platform::Surface& surface, const World& world) {
  if (!world.gridMode) return;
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
