#include "platform/sdl/scale.h"

#include <gtest/gtest.h>

#include <optional>

namespace platform::sdl {
namespace {

// The game's window: a 644 x 505 client area in a frame 6 wider and 25 taller.
constexpr int Width = 644;
constexpr int Height = 505;
constexpr int FrameWidth = 6;
constexpr int FrameHeight = 25;

TEST(WindowScale, LargestWholeScaleWhoseOuterSizeFitsTheUsableDesktop) {
  const struct {
    int usableWidth, usableHeight;
    std::optional<int> requested;
    int scale;
    bool cut;
  } cases[] = {
      {1280, 1024, std::nullopt, 1, false},  // 2 x 644 + 6 = 1294 is wider than the desktop
      {1920, 1080, std::nullopt, 2, false},  // 2 x 505 + 25 = 1035 fits
      {1920, 1034, std::nullopt, 1, false},  // one pixel short of scale 2 in height
      {1294, 1035, std::nullopt, 2, false},  // exactly the outer size at 2
      {1293, 1035, std::nullopt, 1, false},
      {2560, 1440, std::nullopt, 2, false},  // 3 x 505 + 25 = 1540 > 1440
      {3840, 2160, std::nullopt, 4, false},  // 4 x 505 + 25 = 2045 fits
      {640, 480, std::nullopt, 1, false},    // never below 1
      {0, 0, std::nullopt, 1, false},        // no desktop known
      {100000, 100000, std::nullopt, 16, false},
      {1280, 1024, 3, 1, true},              // asked for, but the screen is smaller
      {1920, 1080, 3, 2, true},
      {3840, 2160, 3, 3, false},             // asked for and fits
      {3840, 2160, 1, 1, false},
      {0, 0, 3, 3, false},                   // nothing to cut it to
      {640, 480, 1, 1, false},               // scale 1 even on a tiny desktop is no cut
  };
  for (const auto& c : cases) {
    const StartingScale chosen =
        startingScale(c.usableWidth, c.usableHeight, FrameWidth, FrameHeight, Width, Height, c.requested);
    EXPECT_EQ(chosen.scale, c.scale) << c.usableWidth << "x" << c.usableHeight << " "
                                     << c.requested.value_or(0);
    EXPECT_EQ(chosen.cut, c.cut) << c.usableWidth << "x" << c.usableHeight << " "
                                 << c.requested.value_or(0);
  }
}

TEST(WindowScale, OnlyWholeNumbersFromOneToSixteenAreScales) {
  const struct {
    const char* text;
    std::optional<int> scale;
  } cases[] = {
      {"1", 1}, {"2", 2}, {"16", 16}, {"0", std::nullopt}, {"17", std::nullopt},
      {"2x", std::nullopt}, {"", std::nullopt}, {"-1", std::nullopt}, {" 2", std::nullopt},
      {"99999999999999999999", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parseScale(c.text), c.scale) << "'" << c.text << "'";
}

TEST(FullScreenPlacement, LargestScaleThatFitsCentredOnTheScreen) {
  const struct {
    int areaWidth, areaHeight;
    int scale, left, top;
  } cases[] = {
      {1920, 1080, 2, 316, 35},   // (1920 - 1288) / 2, (1080 - 1010) / 2
      {1280, 1024, 1, 318, 259},
      {3840, 2160, 4, 632, 70},
      {644, 505, 1, 0, 0},        // a window at scale 1 is all picture
      {1288, 1010, 2, 0, 0},      // and at scale 2
      {1300, 1010, 2, 6, 0},      // a window made wider by the desktop
      {600, 400, 1, -22, -52},    // too small: centred, the edges cut
  };
  for (const auto& c : cases) {
    const Placement placement = placeCentred(c.areaWidth, c.areaHeight, Width, Height);
    EXPECT_EQ(placement.scale, c.scale) << c.areaWidth << "x" << c.areaHeight;
    EXPECT_EQ(placement.left, c.left) << c.areaWidth << "x" << c.areaHeight;
    EXPECT_EQ(placement.top, c.top) << c.areaWidth << "x" << c.areaHeight;
  }
}

TEST(FullScreenPlacement, ScreenPointsMapBackToThePixelUnderThem) {
  const Placement screen = placeCentred(1920, 1080, Width, Height);
  const struct {
    int x, y;
    int pictureX, pictureY;
  } cases[] = {
      {316, 35, 0, 0},            // the picture's first pixel
      {317, 36, 0, 0},            // still the first pixel at scale 2
      {318, 37, 1, 1},
      {316 + 2 * 400, 35 + 2 * 215, 400, 215},
      {316 + 2 * 400 + 1, 35 + 2 * 215 + 1, 400, 215},
      {1603, 1044, 643, 504},     // the last pixel's last screen pixel
      {0, 0, 0, 0},               // the black border goes to the nearest edge
      {315, 34, 0, 0},
      {1919, 1079, 643, 504},
      {1604, 500, 643, 232},
  };
  for (const auto& c : cases) {
    const PicturePoint point = toPicture(screen, c.x, c.y, Width, Height);
    EXPECT_EQ(point.x, c.pictureX) << c.x << "," << c.y;
    EXPECT_EQ(point.y, c.pictureY) << c.x << "," << c.y;
  }
}

}  // namespace
}  // namespace platform::sdl
