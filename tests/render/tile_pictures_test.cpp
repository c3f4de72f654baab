#include <gtest/gtest.h>

#include "game/render/render.h"
#include "game/resources/resources.h"
#include "tests/render/golden.h"
#include "tests/support/fake_platform.h"

namespace zandrix {
namespace {

using testing::FakePlatform;

TEST(TileBitmap, TwentySixPicturesOfTenByTen) {
  for (int resource : {104, 131, 0, -1, 136}) EXPECT_EQ(tilePicture(resource), nullptr) << resource;
  for (int resource = 105; resource <= 130; ++resource) {
    const platform::Bitmap* tile = tilePicture(resource);
    ASSERT_NE(tile, nullptr) << resource;
    EXPECT_EQ(tile->width, 10);
    EXPECT_EQ(tile->height, 10);
    ASSERT_EQ(tile->pixels.size(), 100u);
    // Magenta marks a letter missing from the palette or a short row.
    for (platform::Colour c : tile->pixels) EXPECT_NE(c, 0xFF00FFu) << resource;
    EXPECT_EQ(tilePicture(resource), tile) << "painted once";
  }
}

TEST(TileBitmap, PicturesDifferFromEachOther) {
  for (int a = 105; a <= 130; ++a) {
    for (int b = a + 1; b <= 130; ++b) {
      // The three disks differ only in the label; every pair differs somewhere.
      EXPECT_NE(tilePicture(a)->pixels, tilePicture(b)->pixels) << a << " " << b;
    }
  }
}

TEST(IconBitmaps, EntryIHoldsPicture105PlusI) {
  loadIconBitmaps();
  for (int i = 0; i < 26; ++i) EXPECT_EQ(iconBitmaps[static_cast<size_t>(i)], tilePicture(105 + i));
}

// All 26 pictures enlarged eight times, in the order of their codes.
TEST(TileBitmap, SheetLooksAsDrawn) {
  FakePlatform fake;
  fake.surface.fillRect(0, 0, 644, 505, 0x404040);
  for (int i = 0; i < 26; ++i) {
    const platform::Bitmap& tile = *tilePicture(105 + i);
    int left = 8 + (i % 7) * 90;
    int top = 8 + (i / 7) * 90;
    for (int y = 0; y < 10; ++y) {
      for (int x = 0; x < 10; ++x) {
        fake.surface.fillRect(left + 8 * x, top + 8 * y, left + 8 * x + 8, top + 8 * y + 8,
                              tile.pixel(x, y));
      }
    }
  }
  testing::expectMatchesGolden(fake.surface, "tile_sheet");
}

}  // namespace
}  // namespace zandrix
