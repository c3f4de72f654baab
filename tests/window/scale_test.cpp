#include "platform/sdl/scale.h"

#include <gtest/gtest.h>

namespace platform::sdl {
namespace {

TEST(WindowScale, LargestWholeScaleWithin90PercentOfTheDesktop) {
  const struct {
    int desktopWidth, desktopHeight;
    const char* requested;
    int scale;
  } cases[] = {
      {1280, 1024, nullptr, 1},   // 2 x 644 = 1288 is wider than the desktop
      {1920, 1080, nullptr, 1},   // 2 x 505 = 1010 > 972
      {2560, 1440, nullptr, 2},   // 3 x 505 = 1515 > 1296
      {3840, 2160, nullptr, 3},   // 4 x 505 = 2020 > 1944
      {1432, 1123, nullptr, 2},   // 1288 <= 1288.8 and 1010 <= 1010.7
      {1431, 1123, nullptr, 1},   // 1288 > 1287.9
      {640, 480, nullptr, 1},     // never below 1
      {0, 0, nullptr, 1},         // no desktop known
      {100000, 100000, nullptr, 16},
      {1280, 1024, "3", 3},       // asked for: even beyond the desktop
      {2560, 1440, "0", 2},       // unsound requests are ignored
      {2560, 1440, "17", 2},
      {2560, 1440, "2x", 2},
      {2560, 1440, "", 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(integerScale(c.desktopWidth, c.desktopHeight, 644, 505, c.requested), c.scale)
        << c.desktopWidth << "x" << c.desktopHeight << " " << (c.requested ? c.requested : "-");
  }
}

}  // namespace
}  // namespace platform::sdl
