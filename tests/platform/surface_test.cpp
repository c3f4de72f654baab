#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <vector>

#include "platform/gui/surface.h"

namespace {

using platform::Colour;
using platform::Surface;

constexpr Colour Ink = 0x123456;

// The rectangle of pixels set to Ink; empty (left > right) when none is.
struct Box {
  int left = INT_MAX;
  int top = INT_MAX;
  int right = INT_MIN;
  int bottom = INT_MIN;
  int count = 0;
};

Box inkBox(const Surface& surface, Colour colour = Ink) {
  Box box;
  for (int y = 0; y < surface.height(); ++y) {
    for (int x = 0; x < surface.width(); ++x) {
      if (surface.pixel(x, y) != colour) continue;
      box.left = std::min(box.left, x);
      box.top = std::min(box.top, y);
      box.right = std::max(box.right, x);
      box.bottom = std::max(box.bottom, y);
      ++box.count;
    }
  }
  return box;
}

TEST(Surface, FillRectCoversAllButTheRightAndBottomEdge) {
  Surface surface(700, 560);
  surface.fillRect(0, 0, 650, 530, Ink);
  const Box box = inkBox(surface);
  EXPECT_EQ(box.left, 0);
  EXPECT_EQ(box.top, 0);
  EXPECT_EQ(box.right, 649);
  EXPECT_EQ(box.bottom, 529);
  EXPECT_EQ(box.count, 650 * 530);
}

TEST(Surface, FillRectOrdersCornersAndClips) {
  struct Case {
    int x1, y1, x2, y2;
    int left, top, right, bottom;  // expected ink, inclusive; count 0 when left > right
  };
  const Case cases[] = {
      {8, 6, 2, 1, 2, 1, 7, 5},                        // corners swapped
      {-5, -5, 3, 2, 0, 0, 2, 1},                      // partly off the top-left
      {15, 8, 40, 40, 15, 8, 19, 9},                   // partly off the bottom-right
      {INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0, 0, 19, 9},  // everything
      {4, 4, 4, 9, 1, 0, 0, 0},                        // empty: no width
      {30, 2, 40, 5, 1, 0, 0, 0},                      // wholly outside
      {-10, -10, 0, 0, 1, 0, 0, 0},                    // ends where the surface starts
  };
  for (const Case& c : cases) {
    Surface surface(20, 10);
    surface.fillRect(c.x1, c.y1, c.x2, c.y2, Ink);
    const Box box = inkBox(surface);
    SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2);
    if (c.left > c.right) {
      EXPECT_EQ(box.count, 0);
      continue;
    }
    EXPECT_EQ(box.left, c.left);
    EXPECT_EQ(box.top, c.top);
    EXPECT_EQ(box.right, c.right);
    EXPECT_EQ(box.bottom, c.bottom);
    EXPECT_EQ(box.count, (c.right - c.left + 1) * (c.bottom - c.top + 1));
  }
}

std::vector<std::pair<int, int>> linePixels(int x1, int y1, int x2, int y2) {
  Surface surface(40, 40);
  surface.drawLine(x1, y1, x2, y2, Ink);
  std::vector<std::pair<int, int>> pixels;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x) {
      if (surface.pixel(x, y) == Ink) pixels.emplace_back(x, y);
    }
  }
  return pixels;
}

TEST(Surface, HorizontalLineOmitsItsEndPixel) {
  Surface surface(650, 200);
  surface.drawLine(20, 120, 620, 120, Ink);
  const Box box = inkBox(surface);
  EXPECT_EQ(box.left, 20);
  EXPECT_EQ(box.right, 619);
  EXPECT_EQ(box.top, 120);
  EXPECT_EQ(box.bottom, 120);
  EXPECT_EQ(box.count, 600);
  EXPECT_EQ(surface.pixel(620, 120), 0u);
}

TEST(Surface, LinesDrawTheStartAndOmitTheEnd) {
  using Pixels = std::vector<std::pair<int, int>>;
  struct Case {
    int x1, y1, x2, y2;
    Pixels expected;
  };
  const Case cases[] = {
      {5, 9, 5, 5, {{5, 6}, {5, 7}, {5, 8}, {5, 9}}},        // vertical, upwards
      {9, 3, 6, 3, {{7, 3}, {8, 3}, {9, 3}}},                // horizontal, leftwards
      {2, 2, 6, 6, {{2, 2}, {3, 3}, {4, 4}, {5, 5}}},        // diagonal
      {6, 2, 2, 6, {{5, 3}, {4, 4}, {3, 5}, {6, 2}}},        // anti-diagonal
      {0, 0, 4, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},        // shallow: halves towards the start
      {7, 7, 7, 7, {}},                                      // a point: nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2);
    Pixels expected = c.expected;
    std::sort(expected.begin(), expected.end(),
              [](auto a, auto b) { return a.second != b.second ? a.second < b.second : a.first < b.first; });
    EXPECT_EQ(linePixels(c.x1, c.y1, c.x2, c.y2), expected);
  }
}

TEST(Surface, ClippedLinesKeepTheUnclippedPixels) {
  // A long steep line through the surface: the visible part matches the
  // same line drawn inside a surface big enough for all of it.
  Surface small(30, 30);
  Surface big(300, 300);
  small.drawLine(-100, -37, 150, 80, Ink);
  big.drawLine(0, 0, 250, 117, Ink);
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 30; ++x) {
      EXPECT_EQ(small.pixel(x, y), big.pixel(x + 100, y + 37)) << x << "," << y;
    }
  }
  // Extreme ends cost one pass over the surface and touch nothing outside it.
  const int extremes[] = {INT_MIN, -1, 0, 15, INT_MAX};
  for (int x1 : extremes) {
    for (int y2 : extremes) {
      Surface surface(30, 30);
      surface.drawLine(x1, INT_MIN, INT_MAX, y2, Ink);
      surface.drawLine(x1, 5, INT_MAX, 5, Ink);
      surface.drawLine(INT_MAX, INT_MAX, INT_MIN, INT_MIN, Ink);
    }
  }
  Surface surface(30, 30);
  surface.drawLine(INT_MIN, 10, INT_MAX, 10, Ink);
  EXPECT_EQ(inkBox(surface).count, 30);
}

TEST(Surface, PixelsOutsideAreIgnoredAndReadZero) {
  Surface surface(4, 3, 7);
  for (auto [x, y] : std::vector<std::pair<int, int>>{{-1, 0}, {4, 0}, {0, 3}, {INT_MIN, INT_MAX}}) {
    surface.setPixel(x, y, Ink);
    EXPECT_EQ(surface.pixel(x, y), 0u);
  }
  surface.setPixel(3, 2, Ink);
  EXPECT_EQ(surface.pixel(3, 2), Ink);
  EXPECT_EQ(inkBox(surface).count, 1);
}

TEST(Surface, BottomUpTransferPutsTheFirstRowAtTheBottom) {
  std::vector<uint32_t> picture(32 * 32);
  for (int row = 0; row < 32; ++row) {
    for (int column = 0; column < 32; ++column) {
      // The top byte is not colour and must not reach the surface.
      picture[static_cast<size_t>(row * 32 + column)] =
          0xFF000000u | static_cast<uint32_t>(row << 8 | column);
    }
  }
  Surface surface(64, 64);
  surface.blitBottomUp32(picture.data(), 10, 20);
  EXPECT_EQ(surface.pixel(10, 51), 0x000000u);           // memory row 0, bottom-left
  EXPECT_EQ(surface.pixel(41, 51), 0x00001Fu);           // bottom-right
  EXPECT_EQ(surface.pixel(10, 20), 0x001F00u);           // memory row 31 is the top
  EXPECT_EQ(surface.pixel(13, 25), static_cast<Colour>(26 << 8 | 3));
  EXPECT_EQ(surface.pixel(9, 20), 0u);
  EXPECT_EQ(surface.pixel(42, 51), 0u);
  EXPECT_EQ(surface.pixel(10, 52), 0u);

  // Partly outside at each edge: the part inside lands where it would.
  const std::pair<int, int> origins[] = {{-5, 3}, {50, 3}, {3, -20}, {3, 40}, {-31, -31}, {63, 63}};
  for (auto [x, y] : origins) {
    Surface clipped(64, 64);
    clipped.blitBottomUp32(picture.data(), x, y);
    for (int row = 0; row < 32; ++row) {
      for (int column = 0; column < 32; ++column) {
        if (!clipped.contains(x + column, y + row)) continue;
        ASSERT_EQ(clipped.pixel(x + column, y + row), static_cast<Colour>((31 - row) << 8 | column));
      }
    }
  }
  // Wholly outside and at extreme positions: nothing drawn.
  Surface untouched(64, 64);
  for (auto [x, y] : std::vector<std::pair<int, int>>{
           {-32, 0}, {64, 0}, {0, 64}, {INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, {INT_MAX - 5, 0}}) {
    untouched.blitBottomUp32(picture.data(), x, y);
  }
  EXPECT_EQ(inkBox(untouched, 0).count, 64 * 64);
}

platform::Bitmap numberedBitmap(int width, int height) {
  platform::Bitmap bitmap{width, height, {}};
  for (int i = 0; i < width * height; ++i) bitmap.pixels.push_back(static_cast<Colour>(i + 1));
  return bitmap;
}

TEST(Surface, CopyBitmapCopiesBlocksAndClips) {
  const platform::Bitmap tiles = numberedBitmap(30, 20);
  Surface surface(40, 40);
  // A 10 x 10 tile from inside the bitmap.
  surface.copyBitmap(tiles, 5, 6, 10, 10, 10, 10);
  const Box box = inkBox(surface, tiles.pixel(10, 10));
  EXPECT_EQ(box.left, 5);
  EXPECT_EQ(box.top, 6);
  EXPECT_EQ(surface.pixel(14, 15), tiles.pixel(19, 19));
  EXPECT_EQ(surface.pixel(15, 15), 0u);
  EXPECT_EQ(surface.pixel(14, 16), 0u);

  struct Case {
    int x, y, width, height, sourceX, sourceY;
  };
  const Case cases[] = {
      {-3, -4, 10, 10, 0, 0},    // off the surface's top-left
      {35, 36, 10, 10, 0, 0},    // off its bottom-right
      {0, 0, 10, 10, 25, 15},    // past the bitmap's right and bottom
      {0, 0, 10, 10, -4, -2},    // before the bitmap's start
      {INT_MIN, INT_MAX, INT_MAX, INT_MAX, INT_MIN, INT_MIN},
      {0, 0, INT_MAX, INT_MAX, INT_MAX, 0},
      {2, 2, -5, 4, 0, 0},       // negative size: nothing
  };
  for (const Case& c : cases) {
    Surface clipped(40, 40);
    clipped.copyBitmap(tiles, c.x, c.y, c.width, c.height, c.sourceX, c.sourceY);
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < 40; ++x) {
        const int64_t u = static_cast<int64_t>(x) - c.x;
        const int64_t v = static_cast<int64_t>(y) - c.y;
        const int64_t sx = u + c.sourceX;
        const int64_t sy = v + c.sourceY;
        const bool inside = u >= 0 && v >= 0 && u < c.width && v < c.height && sx >= 0 &&
                            sy >= 0 && sx < tiles.width && sy < tiles.height;
        const Colour expected =
            inside ? tiles.pixel(static_cast<int>(sx), static_cast<int>(sy)) : 0u;
        ASSERT_EQ(clipped.pixel(x, y), expected) << c.x << "," << c.y << " at " << x << "," << y;
      }
    }
  }
  // A bitmap whose pixel store is shorter than its size says.
  platform::Bitmap broken{8, 8, std::vector<Colour>(20, Ink)};
  Surface safe(10, 10);
  safe.copyBitmap(broken, 0, 0, 8, 8);
  EXPECT_EQ(inkBox(safe).count, 16);  // the two full rows
}

TEST(Surface, CopyFromAnotherSurfaceAndOntoItself) {
  Surface source(8, 8);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) source.setPixel(x, y, static_cast<Colour>(y * 8 + x + 1));
  }
  Surface target(8, 8);
  target.copyFrom(source, 2, 3, 10, 10, -1, 0);
  EXPECT_EQ(target.pixel(0, 0), source.pixel(3, 3));
  EXPECT_EQ(target.pixel(4, 4), source.pixel(7, 7));
  EXPECT_EQ(target.pixel(5, 4), 0u);
  EXPECT_EQ(target.pixel(0, 5), 0u);

  // Overlapping moves within one surface in all four directions.
  const std::pair<int, int> moves[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {2, 3}, {-3, -2}};
  for (auto [dx, dy] : moves) {
    Surface self = source;
    self.copyFrom(self, 1, 1, 5, 5, 1 + dx, 1 + dy);
    for (int y = 0; y < 5; ++y) {
      for (int x = 0; x < 5; ++x) {
        if (!self.contains(1 + dx + x, 1 + dy + y)) continue;
        ASSERT_EQ(self.pixel(1 + dx + x, 1 + dy + y), source.pixel(1 + x, 1 + y))
            << dx << "," << dy;
      }
    }
  }
  Surface edge = source;
  edge.copyFrom(source, INT_MIN, INT_MIN, INT_MAX, INT_MAX, INT_MAX, INT_MIN);
  EXPECT_EQ(edge.pixels(), source.pixels());
}

// Level and upright lines are drawn as one run: each pixel from the start
// up to the end, the end itself left out, whichever way the line runs and
// wherever it leaves the surface.
TEST(Surface, LevelAndUprightLinesSetTheirStepsAndNoMore) {
  struct Case {
    int x1, y1, x2, y2;
  };
  const Case cases[] = {
      {2, 3, 17, 3},   {17, 3, 2, 3},   {-5, 0, 30, 0},  {30, 9, -5, 9},  {4, 11, 4, 11},
      {5, -3, 5, 8},   {5, 8, 5, -3},   {0, 2, 0, 40},   {19, 40, 19, 0}, {3, -1, 9, -1},
      {3, 12, 9, 12},  {-1, 2, -1, 6},  {20, 2, 20, 6},  {-50, 5, -10, 5}, {40, 5, 25, 5},
  };
  for (const Case& c : cases) {
    Surface surface(20, 12, 0);
    surface.drawLine(c.x1, c.y1, c.x2, c.y2, Ink);
    Surface expected(20, 12, 0);
    const int steps = std::max(std::abs(c.x2 - c.x1), std::abs(c.y2 - c.y1));
    const int sx = c.x2 > c.x1 ? 1 : c.x2 < c.x1 ? -1 : 0;
    const int sy = c.y2 > c.y1 ? 1 : c.y2 < c.y1 ? -1 : 0;
    for (int i = 0; i < steps; ++i) expected.setPixel(c.x1 + sx * i, c.y1 + sy * i, Ink);
    EXPECT_EQ(surface.pixels(), expected.pixels())
        << "(" << c.x1 << ", " << c.y1 << ") to (" << c.x2 << ", " << c.y2 << ")";
  }
}

}  // namespace
