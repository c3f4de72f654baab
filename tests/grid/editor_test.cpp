/*
 * Checks what editorClick does with a click at a pixel position: in the palette it selects a tile,
 * on the board it writes the selected tile into one cell, and elsewhere it selects the eraser. The
 * selection lives in world.editorTile, where -1 means the editor is off, 0 to 24 are palette
 * entries and 25 is the eraser. Placing a tile can also change the count of needed infotrons.
 */
#include <vector>

#include "tests/grid/grid_fixture.h"

namespace zandrix::gridtest {
namespace {

using Editor = GridWorldTest;

TEST_F(Editor, ClicksPickPaletteEntriesOrTheEraser) {
  struct Case {
    uint32_t x;
    uint32_t y;
    int tileAfter;
  };
  // Entry n spans x from 20 + 10n to 30 + 10n and y from 60 to 70, edges included. Neighbours
  // share an edge and the lower entry wins: x = 30 gives 0, x = 31 gives 1.
  const Case cases[] = {
      {25, 65, 0},   {20, 60, 0},   {30, 65, 0},   {31, 65, 1},  {40, 70, 1},  {41, 60, 2},
      {270, 65, 24}, {275, 65, 25}, {25, 59, 25},  {25, 71, 25}, {19, 65, 25}, {5, 5, 25},
      {610, 60, 25}, {621, 200, 25}, {300, 361, 25}, {300, 119, 25}, {65535, 65535, 25},
  };
  for (const Case& c : cases) {
    // No case expects 7, so a click that is ignored fails.
    world.editorTile = 7;
    const GridLevel before = world.board;
    editorClick(world, c.x, c.y);
    EXPECT_EQ(world.editorTile, c.tileAfter) << c.x << "," << c.y;
    EXPECT_EQ(world.board, before) << c.x << "," << c.y;
  }
}

TEST_F(Editor, BoardClicksGoToTheFirstCellWhoseAreaHoldsThem) {
  struct Case {
    uint32_t x;
    uint32_t y;
    int row;
    int column;
  };
  // Cells share edges too: (610, 350) belongs to row 22, column 58, and one pixel further both
  // ways to row 23, column 59.
  const Case cases[] = {
      {25, 125, 0, 0},  {30, 130, 0, 0},   {31, 131, 1, 1},   {20, 120, 0, 0},
      {620, 360, 23, 59}, {619, 359, 23, 59}, {611, 351, 23, 59}, {610, 350, 22, 58},
      {325, 245, 12, 30},
  };
  for (const Case& c : cases) {
    world.board.fill(Soil);
    world.editorTile = 25;
    editorClick(world, c.x, c.y);
    // Counting over the whole board catches a click that writes a second cell as well.
    int changed = 0;
    for (int i = 0; i < GridCells; ++i) changed += world.board[static_cast<size_t>(i)] != Soil;
    EXPECT_EQ(changed, 1) << c.x << "," << c.y;
    EXPECT_EQ(world.cell(c.row, c.column), Empty) << c.x << "," << c.y;
    EXPECT_EQ(world.editorTile, 25);
  }
}

TEST_F(Editor, PlacingKeepsTheInfotronCountInStep) {
  struct Case {
    const char* name;
    uint8_t cellBefore;
    int editorTile;  // palette entry; 25 = eraser
    int neededBefore;
    uint8_t cellAfter;
    int neededAfter;
  };
  // Palette entry n places tile code n + 1, hence the "- 1". The count rises only when the cell
  // held no infotron before, and it is a byte, so 255 + 1 gives 0.
  const Case cases[] = {
      {"infotron on soil", Soil, Infotron - 1, 3, Infotron, 4},
      {"infotron on infotron", Infotron, Infotron - 1, 4, Infotron, 4},
      {"wall on infotron", Infotron, Wall - 1, 4, Wall, 3},
      {"eraser on infotron", Infotron, 25, 4, Empty, 4},
      {"wall on infotron with none needed", Infotron, Wall - 1, 0, Wall, 0},
      {"infotron with 255 needed wraps", Empty, Infotron - 1, 255, Infotron, 0},
      {"ball", Wall, 0, 3, Ball, 3},
      {"striped soil is the last entry", Wall, 24, 3, StripedSoil, 3},
  };
  for (const Case& c : cases) {
    world.board.fill(Empty);
    needed() = static_cast<uint8_t>(c.neededBefore);
    world.cell(2, 3) = c.cellBefore;
    world.editorTile = c.editorTile;
    // The middle of row 2, column 3: pixel (55, 145), clear of shared edges.
    editorClick(world, 20 + 10 * 3 + 5, 120 + 10 * 2 + 5);
    EXPECT_EQ(world.cell(2, 3), c.cellAfter) << c.name;
    EXPECT_EQ(needed(), c.neededAfter) << c.name;
    EXPECT_EQ(world.editorTile, c.editorTile) << c.name;
  }
}

TEST_F(Editor, LeavesTheStepStateAlone) {
  world.editorTile = 0;
  // Non-zero values, so that a click resetting them would show.
  world.gridDivider = 2;
  world.gridPhase = 1;
  world.gridToggle = 1;
  editorClick(world, 25, 125);
  editorClick(world, 25, 65);
  EXPECT_EQ(world.cell(0, 0), Ball);
  EXPECT_EQ(world.gridDivider, 2);
  EXPECT_EQ(world.gridPhase, 1);
  EXPECT_EQ(world.gridToggle, 1);
}

TEST_F(Editor, DoesNothingWhileTheEditorIsOff) {
  world.editorTile = -1;
  const GridLevel before = world.board;
  // One click on the palette and one on the board, both of which act when the editor is on.
  editorClick(world, 25, 65);
  editorClick(world, 25, 125);
  EXPECT_EQ(world.editorTile, -1);
  EXPECT_EQ(world.board, before);
}

}  // namespace
}  // namespace zandrix::gridtest
