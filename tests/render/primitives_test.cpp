/*
 * Checks the drawing primitives pixel by pixel on a fresh fake surface, which starts out black.
 * Fills and lines leave out their far end, and the 3D frame's open corners follow from that rule.
 * textAnchor is checked as plain arithmetic first; drawText is then compared with the platform's
 * own text placed at that anchor.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <set>
#include <string>
#include <utility>

#include "game/render/render.h"
#include "platform/gui/text.h"
#include "tests/support/fake_platform.h"

namespace zandrix {
namespace {

using testing::FakePlatform;

// The colour of a fresh surface. A primitive painting black could not be told from one painting
// nothing, so the tests here draw in other colours.
constexpr platform::Colour Untouched = 0;
constexpr platform::Colour Light = 0xFFFFFF;
constexpr platform::Colour Dark = 0x808080;
constexpr platform::Colour Grey = 0xBEBEBE;

TEST(FillRect, CoversTheCornerButNotTheRightAndBottomEdges) {
  FakePlatform fake;
  fillRect(fake.surface, 0, 0, 650, 530, 190, 190, 190);
  int covered = 0;
  for (int y = 0; y < fake.surface.height(); ++y) {
    for (int x = 0; x < fake.surface.width(); ++x) {
      bool inside = x <= 649 && y <= 529;
      EXPECT_EQ(fake.surface.pixel(x, y), inside ? Grey : Untouched) << x << "," << y;
      if (fake.surface.pixel(x, y) == Grey) ++covered;
      // Stops at the first wrong pixel; otherwise a shifted rectangle would report thousands of
      // failures.
      if (HasFailure()) return;
    }
  }
  EXPECT_EQ(covered, 650 * 530);
}

TEST(DrawLine, DrawsTheStartPixelAndOmitsTheEnd) {
  FakePlatform fake;
  drawLine(fake.surface, 20, 120, 620, 120, 128, 128, 128);
  EXPECT_EQ(fake.surface.pixel(19, 120), Untouched);
  for (int x = 20; x <= 619; ++x) EXPECT_EQ(fake.surface.pixel(x, 120), Dark) << x;
  EXPECT_EQ(fake.surface.pixel(620, 120), Untouched);
  EXPECT_EQ(fake.surface.pixel(300, 119), Untouched);
  EXPECT_EQ(fake.surface.pixel(300, 121), Untouched);
}

TEST(DrawFrame3D, SunkenFrameOfThePlayArea) {
  FakePlatform fake;
  drawFrame3D(fake.surface, 0, 0, 640, 480, 1);
  for (int x = 0; x <= 639; ++x) EXPECT_EQ(fake.surface.pixel(x, 0), Dark) << x;
  for (int y = 0; y <= 479; ++y) EXPECT_EQ(fake.surface.pixel(0, y), Dark) << y;
  // The light lines start at the corner (640, 480) and run up and to the left. Their omitted ends
  // are therefore row 0 on the right side and column 0 at the bottom, which is why both loops
  // begin at 1 and include 480.
  for (int y = 1; y <= 480; ++y) EXPECT_EQ(fake.surface.pixel(640, y), Light) << y;
  for (int x = 1; x <= 640; ++x) EXPECT_EQ(fake.surface.pixel(x, 480), Light) << x;
  // Each line omits its end point: the light lines leave these two corners.
  EXPECT_EQ(fake.surface.pixel(640, 0), Untouched);
  EXPECT_EQ(fake.surface.pixel(0, 480), Untouched);
  EXPECT_EQ(fake.surface.pixel(1, 1), Untouched);
  EXPECT_EQ(fake.surface.pixel(641, 240), Untouched);
}

TEST(DrawFrame3D, RaisedFrameSwapsTheColours) {
  FakePlatform fake;
  // The last argument picks the look: 1 puts the dark lines at the top and left, 0 puts the light
  // ones there.
  drawFrame3D(fake.surface, 10, 10, 20, 20, 0);
  EXPECT_EQ(fake.surface.pixel(10, 10), Light);
  EXPECT_EQ(fake.surface.pixel(15, 10), Light);
  EXPECT_EQ(fake.surface.pixel(10, 15), Light);
  EXPECT_EQ(fake.surface.pixel(20, 15), Dark);
  EXPECT_EQ(fake.surface.pixel(15, 20), Dark);
}

// Exactly every second pixel of the outline, never a corner, in either
// order of the corners.
TEST(DrawDottedFrame, SetsEverySecondPixelOfTheOutline) {
  // All the dots have an even x + y, such as (21, 265) and (20, 266), while the four corners have
  // an odd sum. The dots of neighbouring sides therefore meet diagonally around an empty corner.
  std::set<std::pair<int, int>> expected;
  for (int x = 21; x <= 629; x += 2) {
    expected.insert({x, 265});
    expected.insert({x, 295});
  }
  for (int y = 266; y <= 294; y += 2) {
    expected.insert({20, y});
    expected.insert({630, y});
  }
  for (auto corners : {std::array<int, 4>{20, 265, 630, 295}, std::array<int, 4>{630, 295, 20, 265}}) {
    FakePlatform fake;
    drawDottedFrame(fake.surface, corners[0], corners[1], corners[2], corners[3], 255, 0, 0);
    int set = 0;
    // The scanned window is larger than the frame on every side, so dots that stray outside it are
    // caught too.
    for (int y = 250; y < 310; ++y) {
      for (int x = 0; x < 660; ++x) {
        bool wanted = expected.count({x, y}) != 0;
        ASSERT_EQ(fake.surface.pixel(x, y), wanted ? 0xFF0000u : Untouched) << x << "," << y;
        if (wanted) ++set;
      }
    }
    // From 21 to 629 in steps of 2 makes 305 dots for each long side, and from 266 to 294 makes 15
    // for each short one. The count guards against an expected set that is too small or lies
    // outside the scanned window.
    EXPECT_EQ(set, 2 * 305 + 2 * 15);
  }
}

TEST(SetPixelRGB, TakesTheComponentsAsBytes) {
  FakePlatform fake;
  // Only the low byte of each component counts: 0x112 becomes 0x12, where clamping would have
  // given 0xFF.
  setPixelRGB(fake.surface, 3, 4, 0x112, 0x134, 0x156);
  EXPECT_EQ(fake.surface.pixel(3, 4), 0x123456u);
}

// The first row holds the arguments of textAnchor, with length as the number of characters; x and
// y are the anchor expected from them.
struct AnchorCase {
  int x1, y1, x2, y2, hAlign, vMode, length;
  int x, y;
};

// With vMode 1, left and centred text expects the middle height plus 5: 480 and 505 give 492, so
// 497. Right-aligned text expects 498, and its x depends on the length: 31 characters give 647 -
// 31 = 616. vMode 0 and 2 take the upper and the lower edge as they are.
TEST(TextAnchor, FollowsTheAnchorTable) {
  const AnchorCase cases[] = {
      {5, 480, 635, 505, 0, 1, 9, 5, 497},       // status line, left
      {5, 480, 635, 505, 2, 1, 31, 616, 498},    // right: 647 - n
      {5, 480, 635, 505, 2, 1, 21, 626, 498},
      {220, 480, 420, 505, 1, 1, 14, 320, 497},  // centred status text
      {20, 265, 630, 295, 1, 1, 27, 325, 285},   // dead banner
      {0, 5, 650, 25, 1, 1, 20, 325, 20},        // menu title
      {635, 505, 5, 480, 0, 1, 9, 5, 497},       // corners in either order
      {5, 480, 635, 505, 0, 0, 9, 5, 480},
      {5, 480, 635, 505, 1, 2, 9, 320, 505},
      {5, 480, 635, 505, 2, 0, 2, 645, 480},
      {5, 480, 635, 505, 2, 2, 2, 645, 505},
      {0, 0, 5, 7, 1, 1, 1, 2, 8},               // halves round towards zero
  };
  for (const AnchorCase& c : cases) {
    auto anchor = textAnchor(c.x1, c.y1, c.x2, c.y2, c.hAlign, c.vMode, c.length);
    ASSERT_TRUE(anchor.has_value()) << c.x1 << "," << c.y1 << " h" << c.hAlign << " v" << c.vMode;
    EXPECT_EQ(anchor->x, c.x) << c.x1 << "," << c.y1 << " h" << c.hAlign << " v" << c.vMode;
    EXPECT_EQ(anchor->y, c.y) << c.x1 << "," << c.y1 << " h" << c.hAlign << " v" << c.vMode;
  }
  // Each pair has one value just outside 0 to 2 and a valid partner, so both arguments are shown
  // to be checked on their own.
  for (auto [h, v] : {std::pair{3, 1}, std::pair{-1, 0}, std::pair{0, 3}, std::pair{1, -1}}) {
    EXPECT_FALSE(textAnchor(5, 480, 635, 505, h, v, 4).has_value()) << h << " " << v;
  }
}

// drawText puts the platform's text at the anchor, aligned as its style says.
TEST(DrawText, DrawsTheTextAtItsAnchorWithTheStyleSet) {
  struct Case {
    int hAlign;
    int vMode;
    platform::HAlign platformH;
    platform::VAlign platformV;
  };
  const std::string text = "Bombs: 3   Patrons: 12";
  // The length matters for the right-aligned case: 22 characters put the anchor at x 625.
  const int n = static_cast<int>(text.size());
  const Case cases[] = {
      {0, 1, platform::HAlign::Left, platform::VAlign::Baseline},
      {2, 1, platform::HAlign::Right, platform::VAlign::Baseline},
      {1, 0, platform::HAlign::Centre, platform::VAlign::Top},
      {1, 2, platform::HAlign::Centre, platform::VAlign::Bottom},
  };
  for (const Case& c : cases) {
    FakePlatform fake;
    drawText(fake.surface, textStyle(1, c.hAlign, c.vMode, 0, 128, 128), 5, 480, 635, 505, text);
    auto anchor = textAnchor(5, 480, 635, 505, c.hAlign, c.vMode, n);
    ASSERT_TRUE(anchor.has_value());
    // Built without the game's drawText, so that only the anchor, the alignment and the colour
    // decide whether the two surfaces agree.
    platform::Surface expected(1024, 768, 0);
    platform::drawText(expected, platform::Font::System, anchor->x, anchor->y, c.platformH,
                       c.platformV, platform::rgb(0, 128, 128), text);
    EXPECT_EQ(fake.surface.pixels(), expected.pixels()) << "hAlign " << c.hAlign;
    // Without this, two blank surfaces would pass as equal.
    EXPECT_NE(expected.pixels(), platform::Surface(1024, 768, 0).pixels());
  }
}

TEST(DrawText, UnknownAlignmentOrModeDrawsNothing) {
  // One pair has an unknown alignment, the other an unknown mode; either alone must leave the
  // whole surface black.
  for (auto [h, v] : {std::pair{3, 1}, std::pair{0, 5}}) {
    FakePlatform fake;
    drawText(fake.surface, textStyle(1, h, v, 255, 255, 255), 0, 0, 640, 480, "P L A Y E R");
    EXPECT_EQ(fake.surface.pixels(), platform::Surface(1024, 768, 0).pixels());
  }
}

}  // namespace
}  // namespace zandrix
