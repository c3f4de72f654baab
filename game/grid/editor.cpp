// The grid editor: a left click picks a palette entry or puts the picked tile
// into a board cell.
#include "game/grid/grid_local.h"
#include "game/world/layout.h"

namespace zandrix {

using grid::cellAt;

namespace {

constexpr int PaletteEntries = 25;
constexpr int Eraser = 25;
constexpr uint32_t AreaLeft = layout::EditorLeft;
constexpr uint32_t PaletteTop = layout::PaletteTop;
constexpr uint32_t BoardTop = layout::EditorBoardTop;
constexpr uint32_t CellSize = layout::TileSize;
constexpr uint32_t BoardRight = layout::EditorBoardRight;
constexpr uint32_t BoardBottom = layout::EditorBoardBottom;

// Click areas are one pixel wider than their pictures, so neighbours share a
// border line; the first area in order that holds the value takes the click.
int firstArea(uint32_t value, uint32_t origin, int count) {
  for (int i = 0; i < count; ++i) {
    const uint32_t start = origin + CellSize * static_cast<uint32_t>(i);
    if (start <= value && value <= start + CellSize) return i;
  }
  return -1;
}

bool onPalette(uint32_t x, uint32_t y) {
  return PaletteTop <= y && y <= PaletteTop + CellSize &&
         firstArea(x, AreaLeft, PaletteEntries) >= 0;
}

bool outsideBoard(uint32_t x, uint32_t y) {
  return x < AreaLeft || x > BoardRight || y < BoardTop || y > BoardBottom;
}

// The infotron count follows the infotrons the editor places and replaces;
// the eraser leaves it alone.
void putTile(World& world, uint8_t& cell, uint8_t tile) {
  uint8_t& needed = world.infotronsNeeded();
  if (cell == Infotron && tile != Infotron) grid::countInfotronDown(world);
  if (cell != Infotron && tile == Infotron) needed = static_cast<uint8_t>(needed + 1);
  cell = tile;
}

}  // namespace

void editorClick(World& world, uint32_t x, uint32_t y) {
  if (world.editorTile < 0) return;  // the editor is off
  if (onPalette(x, y)) {
    world.editorTile = firstArea(x, AreaLeft, PaletteEntries);
    return;
  }
  if (outsideBoard(x, y)) {
    world.editorTile = Eraser;
    return;
  }
  const int row = firstArea(y, BoardTop, GridRows);
  const int column = firstArea(x, AreaLeft, GridColumns);
  uint8_t& cell = cellAt(world, row, column);
  // Only palette entries 0..24 stand for tiles; any larger value erases.
  if (world.editorTile >= Eraser) {
    cell = Empty;
  } else {
    putTile(world, cell, static_cast<uint8_t>(world.editorTile + 1));
  }
}

}  // namespace zandrix
