/*
 * Checks text drawing by painting short strings on small surfaces and looking at the pixels that
 * result. The measuring tests pass a drawn surface to inkOf and compare the ink rectangle with the
 * cell predicted from metrics and textWidth. The tests for replaced characters and for clipping
 * compare two drawings pixel by pixel instead. The last test saves a specimen of both fonts
 * through the picture helpers, for a person to look at.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "platform/gui/text.h"
#include "platform/gui/text_internal.h"
#include "tests/platform/picture.h"

namespace {

using platform::Font;
using platform::HAlign;
using platform::Surface;
using platform::VAlign;

constexpr platform::Colour Ink = 0xFFFFFF;

// The starting values are reversed extremes, so the first ink pixel sets all four edges through
// min and max. Edges are inclusive: ink in columns 2 and 3 gives left 2, right 3 and a width of
// right - left + 1 = 2.
struct InkBox {
  int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
  bool empty() const { return left > right; }
};

InkBox inkOf(const Surface& surface) {
  InkBox box;
  for (int y = 0; y < surface.height(); ++y) {
    for (int x = 0; x < surface.width(); ++x) {
      if (surface.pixel(x, y) != Ink) continue;
      box.left = std::min(box.left, x);
      box.top = std::min(box.top, y);
      box.right = std::max(box.right, x);
      box.bottom = std::max(box.bottom, y);
    }
  }
  return box;
}

TEST(Text, FontsAreCompleteWithTheirMetrics) {
  for (Font font : {Font::System, Font::Small}) {
    EXPECT_TRUE(platform::detail::bitmapFont(font).wellFormed);
  }
  const platform::FontMetrics system = platform::metrics(Font::System);
  const platform::FontMetrics small = platform::metrics(Font::Small);
  EXPECT_EQ(system.height, 16);
  EXPECT_EQ(system.ascent, 13);
  EXPECT_EQ(small.height, 13);
  EXPECT_EQ(small.ascent, 11);
  // The dialog base units of an 8-point sans serif; dialog layouts rest on them.
  EXPECT_EQ(small.averageWidth, 6);
  // A range is enough here, while the small font's width above must match exactly.
  EXPECT_GE(system.averageWidth, 7);
  EXPECT_LE(system.averageWidth, 9);
}

TEST(Text, EveryPrintableCharacterDrawsInsideItsCell) {
  for (Font font : {Font::System, Font::Small}) {
    const platform::FontMetrics m = platform::metrics(font);
    // The bound 0x7E is below 127, the largest signed char, so ++c ends the loop without
    // overflowing.
    for (char c = 0x20; c <= 0x7E; ++c) {
      SCOPED_TRACE(testing::Message() << (font == Font::System ? "System '" : "Small '") << c << "'");
      Surface surface(40, 30);
      const std::string text(1, c);
      platform::drawText(surface, font, 5, 5, HAlign::Left, VAlign::Top, Ink, text);
      const InkBox box = inkOf(surface);
      const int width = platform::textWidth(font, text);
      if (c == ' ') {
        EXPECT_TRUE(box.empty());
        // A space leaves no ink but must still advance the text.
        EXPECT_GT(width, 1);
        continue;
      }
      // Stops the test here because an empty box would pass all four checks below: its left and
      // top are INT_MAX, its right and bottom INT_MIN.
      ASSERT_FALSE(box.empty());
      EXPECT_GE(box.left, 5);
      EXPECT_LT(box.right, 5 + width);  // a blank column parts neighbours
      EXPECT_GE(box.top, 5);
      EXPECT_LT(box.bottom, 5 + m.height);
    }
  }
}

TEST(Text, BoldStrokesAreTwoPixelsWide) {
  Surface surface(20, 20);
  // The letter is a single upright stroke, so the width of its ink is the width of the stroke.
  platform::drawText(surface, Font::System, 2, 0, HAlign::Left, VAlign::Top, Ink, "l");
  const InkBox bold = inkOf(surface);
  EXPECT_EQ(bold.right - bold.left + 1, 2);
  Surface thin(20, 20);
  platform::drawText(thin, Font::Small, 2, 0, HAlign::Left, VAlign::Top, Ink, "l");
  const InkBox small = inkOf(thin);
  EXPECT_EQ(small.right - small.left + 1, 1);
}

TEST(Text, CharactersOutsidePrintableAsciiDrawAsQuestionMarks) {
  for (Font font : {Font::System, Font::Small}) {
    Surface expected(60, 20);
    platform::drawText(expected, font, 0, 0, HAlign::Left, VAlign::Top, Ink, "a??b");
    Surface drawn(60, 20);
    // The literal is split before "b" because a hex escape takes in every hex digit that follows,
    // and b is one.
    platform::drawText(drawn, font, 0, 0, HAlign::Left, VAlign::Top, Ink,
                       std::string("a\x01\xE9") + "b");
    EXPECT_EQ(drawn.pixels(), expected.pixels());
    // Tab and newline get no layout meaning: both measure as one question mark.
    EXPECT_EQ(platform::textWidth(font, "\t\n"), platform::textWidth(font, "??"));
  }
}

// The anchor puts the text's left end, centre or right end on x and its top,
// baseline or bottom on y. "HH" stands on the baseline: its lowest ink row is
// the one above it; its cell starts at its leftmost ink column.
TEST(Text, AnchorsPlaceTheTextCell) {
  for (Font font : {Font::System, Font::Small}) {
    const platform::FontMetrics m = platform::metrics(font);
    const int width = platform::textWidth(font, "HH");
    for (HAlign h : {HAlign::Left, HAlign::Centre, HAlign::Right}) {
      for (VAlign v : {VAlign::Top, VAlign::Baseline, VAlign::Bottom}) {
        const int x = 60;
        const int y = 40;
        SCOPED_TRACE(testing::Message() << static_cast<int>(font) << " h" << static_cast<int>(h)
                                        << " v" << static_cast<int>(v));
        Surface surface(120, 80);
        platform::drawText(surface, font, x, y, h, v, Ink, "HH");
        const InkBox box = inkOf(surface);
        // Centring halves with integer division, so for an odd width the spare column falls right
        // of x: width 17 starts the cell at x - 8 and leaves 9 columns from x on.
        const int cellLeft = h == HAlign::Left ? x : h == HAlign::Centre ? x - width / 2 : x - width;
        const int cellTop = v == VAlign::Top ? y : v == VAlign::Baseline ? y - m.ascent : y - m.height;
        EXPECT_EQ(box.left, cellLeft);
        EXPECT_LT(box.right, cellLeft + width);
        // With the system font's ascent of 13 and height of 16, y = 40 gives a lowest ink row of
        // 52 for Top, 39 for Baseline and 36 for Bottom.
        EXPECT_EQ(box.bottom, cellTop + m.ascent - 1);
        if (h == HAlign::Right) {
          EXPECT_LT(box.right, x);
        }
        if (v == VAlign::Baseline) {
          EXPECT_EQ(box.bottom, y - 1);
        }

        // Descenders and tall signs stay inside the cell: above y for Bottom.
        Surface tall(120, 80);
        platform::drawText(tall, font, x, y, h, v, Ink, "|gjpq([");
        const InkBox tallBox = inkOf(tall);
        EXPECT_GE(tallBox.top, cellTop);
        EXPECT_LT(tallBox.bottom, cellTop + m.height);
        if (v == VAlign::Bottom) {
          EXPECT_LT(tallBox.bottom, y);
        }
        if (v == VAlign::Top) {
          EXPECT_GE(tallBox.top, y);
        }
      }
    }
  }
}

TEST(Text, ClipsAtTheSurfaceForAnyAnchor) {
  const int positions[] = {INT_MIN, -200, -5, 0, 15, 30, INT_MAX};
  for (int x : positions) {
    for (int y : positions) {
      for (HAlign h : {HAlign::Left, HAlign::Centre, HAlign::Right}) {
        for (VAlign v : {VAlign::Top, VAlign::Baseline, VAlign::Bottom}) {
          Surface surface(30, 20);
          // No pixels are compared in this loop; it passes when every call returns, even with
          // anchors at the ends of the int range, where adding a text width or height would
          // overflow.
          platform::drawText(surface, Font::System, x, y, h, v, Ink, "Clipped text");
        }
      }
    }
  }
  // Partly outside: the visible part is the unclipped picture's.
  Surface whole(100, 40);
  Surface part(30, 20);
  platform::drawText(whole, Font::System, 10, 10, HAlign::Left, VAlign::Top, Ink, "Zandrix");
  // The two anchors differ by 15 columns and 14 rows, which are the offsets in the comparison
  // below. The part's 30 x 20 pixels map to columns 15 to 44 and rows 14 to 33 of the whole, so no
  // read leaves that surface.
  platform::drawText(part, Font::System, -5, -4, HAlign::Left, VAlign::Top, Ink, "Zandrix");
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 30; ++x) ASSERT_EQ(part.pixel(x, y), whole.pixel(x + 15, y + 14));
  }
}

TEST(Text, SpecimenPicture) {
  Surface surface(420, 200, platform::rgb(192, 192, 192));
  const char* lines[] = {" !\"#$%&'()*+,-./0123456789:;<=>?", "@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_",
                         "`abcdefghijklmnopqrstuvwxyz{|}~", "Health: 100   Bombs: 3   Patrons: 12"};
  int y = 4;
  for (Font font : {Font::System, Font::Small}) {
    for (const char* line : lines) {
      // Starting at row 4, four system lines of 16 + 2 rows and four small ones of 13 + 2 end at
      // row 136, inside the 200 rows.
      platform::drawText(surface, font, 4, y, HAlign::Left, VAlign::Top, 0, line);
      y += platform::metrics(font).height + 2;
    }
  }
  // Only the writing is checked; the look of the glyphs is left to the viewer. Scale 3 makes the
  // file 1260 x 600 pixels.
  EXPECT_TRUE(zandrix::testing::writePng(surface, zandrix::testing::picturePath("fonts.png"), 3));
}

}  // namespace
