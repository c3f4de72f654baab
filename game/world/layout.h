// Where things stand on the client area: the play view and the status line
// below it, the menu's boxes (their pictures and their click bands are the
// same rectangles), the grid editor's palette and board, and the greys.
// The renderer, the menu, the editor click and the tests all read these.
#pragma once

#include <cstdint>

#include "game/world/rect.h"
#include "game/world/world.h"

namespace zandrix::layout {

// The whole window as the menu and the restored play view paint it.
constexpr Rect Window{0, 0, 650, 530};
// The play view, with a 3D frame around it.
constexpr Rect PlayView{0, 0, PlayWidth, PlayHeight};

// The status line: left- and right-aligned texts share the wide band, a
// centred text (the grid level's title, the cheat mark) the middle one.
constexpr int StatusTop = PlayHeight;
constexpr int StatusBottom = 505;
constexpr Rect StatusWide{5, StatusTop, 635, StatusBottom};
constexpr Rect StatusCentre{220, StatusTop, 420, StatusBottom};

// The menu: the title bar, then eight boxes of 20 pixels every 25, from the
// quality setting at the top to "Continue Game". A box's click band is its
// rectangle, bounds included.
constexpr Rect MenuTitleBar{100, 5, 550, 25};
constexpr Rect MenuTitleText{0, 5, 650, 25};
enum MenuRow { QualityRow, ControlsRow, CheatRow, RestartRow, OpenRow, SaveRow, NewGameRow, ContinueRow };
constexpr int MenuRows = 8;
constexpr int MenuLeft = 330;
constexpr int MenuRight = 630;
constexpr int MenuFirstTop = 30;
constexpr int MenuPitch = 25;
constexpr int MenuBoxHeight = 20;
constexpr Rect menuBox(int row) {
  return {MenuLeft, MenuFirstTop + MenuPitch * row, MenuRight,
          MenuFirstTop + MenuPitch * row + MenuBoxHeight};
}

// The grid editor: a palette of 25 tiles above the board, both drawn with
// 10-pixel tiles from the same left edge.
constexpr int TileSize = 10;
constexpr int EditorLeft = 20;
constexpr int PaletteTop = 60;
constexpr int EditorBoardTop = 120;
constexpr int EditorBoardRight = EditorLeft + TileSize * GridColumns;  // 620
constexpr int EditorBoardBottom = EditorBoardTop + TileSize * GridRows;  // 360

// The greys and the menu's green.
constexpr int Grey = 190;        // the window's face and the menu's boxes
constexpr int DimGrey = 128;     // greyed-out text, the editor's grid lines
constexpr int MenuGreenR = 0, MenuGreenG = 130, MenuGreenB = 107;

}  // namespace zandrix::layout
