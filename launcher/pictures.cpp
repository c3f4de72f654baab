/*
 * Paints the launcher's splash and icon in code, with no image file. Shapes write single pixels
 * through plot, and later ones cover earlier ones, so the order of the draw calls is the depth
 * order. The icon works the other way round: iconPixel decides each pixel's colour from its place
 * on a 16 x 16 design grid, so one design serves each size.
 */
#include "launcher/pictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

namespace zandrix {

using platform::Bitmap;
using platform::Colour;
using platform::rgb;

namespace {

// ---------------------------------------------------------------- canvas

Bitmap blankBitmap(int width, int height, Colour fill) {
  Bitmap bitmap;
  bitmap.width = width;
  bitmap.height = height;
  bitmap.pixels.assign(static_cast<size_t>(width * height), fill);
  return bitmap;
}

// Points outside the bitmap are dropped, so shapes may overlap its edges. Pixels lie row by row.
void plot(Bitmap& bitmap, int x, int y, Colour colour) {
  if (x < 0 || y < 0 || x >= bitmap.width || y >= bitmap.height) return;
  bitmap.pixels[static_cast<size_t>(y * bitmap.width + x)] = colour;
}

void fillBox(Bitmap& bitmap, int x, int y, int width, int height, Colour colour) {
  for (int row = y; row < y + height; ++row)
    for (int column = x; column < x + width; ++column) plot(bitmap, column, row, colour);
}

// Each channel moves separately: amount 0 gives from, 1 gives to, and 0.5 between 24 and 132 gives
// 78. The amount is not clamped.
Colour blend(Colour from, Colour to, double amount) {
  auto channel = [&](int shift) {
    const double a = (from >> shift) & 0xFF;
    const double b = (to >> shift) & 0xFF;
    return static_cast<int>(std::lround(a + (b - a) * amount));
  };
  return rgb(channel(16), channel(8), channel(0));
}

// A small picture written as rows of characters; '.' is transparent and
// every other character names a colour of the sprite's palette.
struct Sprite {
  std::vector<std::string_view> rows;
  std::vector<std::pair<char, Colour>> palette;
};

void drawSprite(Bitmap& bitmap, const Sprite& sprite, int x, int y) {
  int row = 0;
  for (std::string_view line : sprite.rows) {
    for (size_t column = 0; column < line.size(); ++column) {
      // A character with no palette entry paints nothing; that is all that makes '.' transparent,
      // so a palette must not list it.
      for (const auto& [key, colour] : sprite.palette)
        if (key == line[column]) plot(bitmap, x + static_cast<int>(column), y + row, colour);
    }
    ++row;
  }
}

// ---------------------------------------------------------------- title

// Glyphs of the name in a 5 x 7 grid, drawn in cells of 5 x 5 pixels.
constexpr int GlyphColumns = 5;
constexpr int GlyphRows = 7;
constexpr int TitleCell = 5;

struct Glyph {
  char letter;
  std::array<std::string_view, GlyphRows> rows;
};

constexpr std::array<Glyph, 7> titleGlyphs{{
    {'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
    {'a', {".....", ".....", ".###.", "....#", ".####", "#...#", ".####"}},
    {'n', {".....", ".....", "####.", "#...#", "#...#", "#...#", "#...#"}},
    {'d', {"....#", "....#", ".####", "#...#", "#...#", "#...#", ".####"}},
    {'r', {".....", ".....", "#.##.", "##..#", "#....", "#....", "#...."}},
    {'i', {"..#..", ".....", ".##..", "..#..", "..#..", "..#..", ".###."}},
    {'x', {".....", ".....", "#...#", ".#.#.", "..#..", ".#.#.", "#...#"}},
}};

void drawTitleCell(Bitmap& bitmap, int x, int y, int glyphRow) {
  // Pixel rows are counted over the whole letter, 0 to 34, so dividing by 34 gives 0 at the top
  // row and exactly 1 at the bottom one, and the shades line up from letter to letter.
  for (int row = 0; row < TitleCell; ++row) {
    // Gold at the top of the letters, deepening to orange at their feet.
    const double depth = (glyphRow * TitleCell + row) / double(GlyphRows * TitleCell - 1);
    fillBox(bitmap, x, y + row, TitleCell, 1, blend(rgb(255, 236, 90), rgb(232, 104, 24), depth));
  }
}

void drawTitle(Bitmap& bitmap, int top) {
  constexpr int letterWidth = GlyphColumns * TitleCell;
  constexpr int gap = TitleCell;
  // Each letter takes 25 pixels and a gap of 5, and the gap after the last is taken off: 7 * 30 -
  // 5 = 205.
  constexpr int titleWidth = int(titleGlyphs.size()) * (letterWidth + gap) - gap;
  int x = (bitmap.width - titleWidth) / 2;
  // One letter can be finished before the next because a shadow reaches 2 pixels past its letter
  // and the gap is 5.
  for (const Glyph& glyph : titleGlyphs) {
    // Shadows first, so that no shadow falls on a neighbouring cell's face.
    for (int pass = 0; pass < 2; ++pass)
      for (int row = 0; row < GlyphRows; ++row)
        for (int column = 0; column < GlyphColumns; ++column) {
          if (glyph.rows[size_t(row)][size_t(column)] != '#') continue;
          const int cellX = x + column * TitleCell;
          const int cellY = top + row * TitleCell;
          if (pass == 0)
            fillBox(bitmap, cellX + 2, cellY + 2, TitleCell, TitleCell, rgb(40, 20, 60));
          else
            drawTitleCell(bitmap, cellX, cellY, row);
        }
    x += letterWidth + gap;
  }
}

// ---------------------------------------------------------------- scene

constexpr int GroundTop = 118;

// The lower colour is reached at GroundTop. Rows below it go past amount 1, and drawScene later
// covers them with bricks.
void drawSky(Bitmap& bitmap) {
  for (int y = 0; y < bitmap.height; ++y)
    fillBox(bitmap, 0, y, bitmap.width, 1,
            blend(rgb(24, 32, 104), rgb(132, 186, 240), y / double(GroundTop)));
}

void drawHills(Bitmap& bitmap) {
  for (int x = 0; x < bitmap.width; ++x) {
    // y grows downwards, so a smaller value is a higher hill. At x = 0 far is 99.4 and near 111.5:
    // rows 99 to 117 get the far colour, then 111 to 117 the near one.
    const double far = 96 + 8 * std::sin(x / 23.0) + 4 * std::sin(x / 9.0 + 1.0);
    const double near = 106 + 6 * std::sin(x / 31.0 + 2.0);
    for (int y = int(far); y < GroundTop; ++y) plot(bitmap, x, y, rgb(70, 130, 96));
    for (int y = int(near); y < GroundTop; ++y) plot(bitmap, x, y, rgb(44, 104, 64));
  }
}

// Bricks of 16 x 8 with mortar, every other course shifted by half a brick.
void drawBricks(Bitmap& bitmap, int x, int y, int width, int height) {
  for (int row = 0; row < height; ++row)
    for (int column = 0; column < width; ++column) {
      // Positions count from the wall's own corner. Course 0 has upright joints at columns 15 and
      // 31; course 1, shifted by 8, has them at 7 and 23. Mortar is tested before lit, so a joint
      // crossing a lit edge stays mortar.
      const int course = row / 8;
      const int shifted = column + (course % 2) * 8;
      const bool mortar = row % 8 == 7 || shifted % 16 == 15;
      const bool lit = row % 8 == 0 || shifted % 16 == 0;
      const Colour colour = mortar ? rgb(90, 80, 72) : lit ? rgb(206, 110, 70) : rgb(170, 72, 44);
      plot(bitmap, x + column, y + row, colour);
    }
}

void drawGrass(Bitmap& bitmap, int x, int y, int width) {
  for (int column = 0; column < width; ++column) {
    plot(bitmap, x + column, y, rgb(96, 200, 72));
    plot(bitmap, x + column, y + 1, rgb(60, 150, 48));
    // 7 and 5 share no factor, so this picks columns 0, 5, 10 and so on for a blade one row
    // higher.
    if ((column * 7) % 5 == 0) plot(bitmap, x + column, y - 1, rgb(96, 200, 72));
  }
}

void drawLadder(Bitmap& bitmap, int x, int top, int bottom) {
  const Colour wood = rgb(150, 96, 40);
  const Colour dark = rgb(96, 56, 24);
  fillBox(bitmap, x, top, 2, bottom - top, wood);
  fillBox(bitmap, x + 12, top, 2, bottom - top, wood);
  // A rung is 3 rows with its shade. From top 86 to bottom 118 rungs start at 89, 95, 101, 107 and
  // 113, and the last ends at row 115.
  for (int y = top + 3; y < bottom; y += 6) {
    fillBox(bitmap, x + 2, y, 10, 2, wood);
    fillBox(bitmap, x + 2, y + 2, 10, 1, dark);
  }
}

void drawCrate(Bitmap& bitmap, int x, int y) {
  const Colour plank = rgb(196, 144, 72);
  const Colour edge = rgb(112, 72, 32);
  fillBox(bitmap, x, y, 16, 16, plank);
  for (int i = 0; i < 16; ++i) {
    plot(bitmap, x + i, y, edge);
    plot(bitmap, x + i, y + 15, edge);
    plot(bitmap, x, y + i, edge);
    plot(bitmap, x + 15, y + i, edge);
    if (i > 1 && i < 14) {
      plot(bitmap, x + i, y + i, edge);
      plot(bitmap, x + 15 - i, y + i, edge);
    }
  }
}

void drawExitDoor(Bitmap& bitmap, int x, int y) {
  const Colour frame = rgb(120, 120, 132);
  const Colour inside = rgb(20, 16, 28);
  fillBox(bitmap, x, y + 4, 18, 18, frame);
  fillBox(bitmap, x + 3, y, 12, 4, frame);
  fillBox(bitmap, x + 3, y + 5, 12, 17, inside);
  fillBox(bitmap, x + 5, y + 3, 8, 2, inside);
  fillBox(bitmap, x + 11, y + 13, 2, 2, rgb(250, 210, 60));  // the handle's glint
}

const Sprite playerSprite{
    {
        "....hhhh....",
        "...hhhhhh...",
        "...ffffff...",
        "...fefefe...",
        "...ffffff...",
        "....ffff....",
        "..bbbbbbbb..",
        ".bbbbbbbbbb.",
        ".f.bbbbbb.f.",
        ".f.bbbbbb.f.",
        "...bbbbbb...",
        "...pp..pp...",
        "...pp..pp...",
        "...pp..pp...",
        "..sss..sss..",
        "..sss..sss..",
    },
    {{'h', rgb(120, 64, 24)},
     {'f', rgb(248, 196, 150)},
     {'e', rgb(24, 24, 48)},
     {'b', rgb(40, 96, 216)},
     {'p', rgb(48, 48, 96)},
     {'s', rgb(64, 40, 24)}},
};

const Sprite monsterSprite{
    {
        "....gggggg....",
        "..gggggggggg..",
        ".ggwwggggwwgg.",
        ".ggwkggggwkgg.",
        "gggggggggggggg",
        "ggg.t.t.t.tggg",
        "gggggggggggggg",
        ".gggggggggggg.",
        ".gg.gg..gg.gg.",
        ".g..g....g..g.",
    },
    {{'g', rgb(150, 40, 170)}, {'w', rgb(255, 255, 255)}, {'k', rgb(0, 0, 0)},
     {'t', rgb(255, 255, 255)}},
};

const Sprite gemSprite{
    {
        "..y..",
        ".yoy.",
        "yoooy",
        ".yoy.",
        "..y..",
    },
    {{'y', rgb(255, 250, 170)}, {'o', rgb(60, 220, 230)}},
};

void drawScene(Bitmap& bitmap) {
  drawHills(bitmap);
  drawBricks(bitmap, 0, GroundTop, bitmap.width, bitmap.height - GroundTop);
  drawGrass(bitmap, 0, GroundTop, bitmap.width);
  // A ledge on the right with the exit, reached by a ladder.
  constexpr int ledgeTop = 78;
  drawBricks(bitmap, 176, ledgeTop, 72, 8);
  drawGrass(bitmap, 176, ledgeTop, 72);
  drawLadder(bitmap, 186, ledgeTop + 8, GroundTop);
  // Things stand on a surface when y is the surface less their height: the door's 22 rows end at
  // 77, just above the ledge at 78.
  drawExitDoor(bitmap, 220, ledgeTop - 22);
  drawSprite(bitmap, playerSprite, 60, GroundTop - 16);
  drawCrate(bitmap, 74, GroundTop - 16);
  drawCrate(bitmap, 120, GroundTop - 16);
  drawCrate(bitmap, 120, GroundTop - 32);
  drawSprite(bitmap, monsterSprite, 150, GroundTop - 10);
  drawSprite(bitmap, gemSprite, 30, 98);
  drawSprite(bitmap, gemSprite, 125, 60);
  drawSprite(bitmap, gemSprite, 200, 64);
}

Bitmap drawSplash() {
  Bitmap bitmap = blankBitmap(SplashWidth, SplashHeight, 0);
  drawSky(bitmap);
  drawScene(bitmap);
  // With its shadow the title fills rows 8 to 44, clear of the door's top at 56, the highest thing
  // drawScene paints.
  drawTitle(bitmap, 8);
  return bitmap;
}

// ---------------------------------------------------------------- icon

constexpr std::array<Colour, 16> classicPalette{
    rgb(0, 0, 0),     rgb(128, 0, 0),   rgb(0, 128, 0),   rgb(128, 128, 0),
    rgb(0, 0, 128),   rgb(128, 0, 128), rgb(0, 128, 128), rgb(192, 192, 192),
    rgb(128, 128, 128), rgb(255, 0, 0), rgb(0, 255, 0),   rgb(255, 255, 0),
    rgb(0, 0, 255),   rgb(255, 0, 255), rgb(0, 255, 255), rgb(255, 255, 255),
};

// Values are positions in classicPalette, so the two must change together: 11 is rgb(255, 255, 0).
enum PaletteIndex { Black = 0, Olive = 3, Navy = 4, Grey = 8, Lime = 10, Yellow = 11, Blue = 12 };

double distanceToSegment(double px, double py, double ax, double ay, double bx, double by) {
  const double dx = bx - ax;
  const double dy = by - ay;
  // t is the nearest point's place along the segment, 0 at a and 1 at b; the clamp keeps it from
  // running past the ends. The ends must differ, or the division is by zero.
  const double t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

// The letter Z on a 16 x 16 design grid, in design units.
bool insideZ(double u, double v) {
  const bool top = v >= 2.5 && v < 5 && u >= 3 && u < 13;
  const bool bottom = v >= 10 && v < 12.5 && u >= 3 && u < 13;
  // The slanted stroke takes points within 1.35 of its centre line, so it is 2.7 units thick; its
  // midpoint (8, 7.5) has distance 0.
  const bool stroke = distanceToSegment(u, v, 11.8, 4.6, 4.2, 10.4) < 1.35;
  return top || bottom || stroke;
}

int iconPixel(int x, int y, int size) {
  // The tests run from front to back and the first match wins: border, letter, shadow, ground,
  // background.
  if (x == 0 || y == 0 || x == size - 1 || y == size - 1) return Black;
  const double scale = 16.0 / size;
  const double u = (x + 0.5) * scale;
  const double v = (y + 0.5) * scale;
  if (insideZ(u, v)) return Yellow;
  // One design unit's shadow under the letter, down and to the right.
  if (insideZ(u - 0.9, v - 0.9)) return Olive;
  // Where no letter or shadow lies, size 16 gets grey in row 13 and lime in row 14; size 32 gets
  // grey in 26 and 27, lime from 28 to 30.
  if (v >= 14) return Lime;
  if (v >= 13.2) return Grey;
  return v < 7 ? Blue : Navy;
}

}  // namespace

// The first call draws; it must come after static initialisation, which fills the sprites' vectors
// that drawScene reads.
const Bitmap& splashBitmap() {
  static const Bitmap bitmap = drawSplash();
  return bitmap;
}

Bitmap drawLauncherIcon(int size) {
  Bitmap bitmap = blankBitmap(size, size, 0);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      plot(bitmap, x, y, classicPalette[size_t(iconPixel(x, y, size))]);
  return bitmap;
}

// Each size is drawn from the design, not scaled from the other, so both hold palette colours
// only.
const LauncherIcon& launcherIcon() {
  static const LauncherIcon icon{drawLauncherIcon(32), drawLauncherIcon(16)};
  return icon;
}

bool isClassicPaletteColour(Colour colour) {
  return std::find(classicPalette.begin(), classicPalette.end(), colour) != classicPalette.end();
}

}  // namespace zandrix
