#include <gtest/gtest.h>

#include "platform/text.h"
#include "platform/text_internal.h"
#include "tests/platform/picture.h"

namespace {

using platform::Font;

TEST(Fonts, SpecimenPicture) {
  platform::Surface surface(420, 200, platform::rgb(192, 192, 192));
  const char* lines[] = {" !\"#$%&'()*+,-./0123456789:;<=>?", "@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_",
                         "`abcdefghijklmnopqrstuvwxyz{|}~", "Health: 100   Bombs: 3   Patrons: 12"};
  int y = 4;
  for (Font font : {Font::System, Font::Small}) {
    for (const char* line : lines) {
      platform::drawText(surface, font, 4, y, platform::HAlign::Left, platform::VAlign::Top, 0,
                         line);
      y += platform::metrics(font).height + 2;
    }
  }
  EXPECT_TRUE(zandrix::testing::writePng(surface, "/tmp/zandrix-fonts.png", 2));
}

}  // namespace
