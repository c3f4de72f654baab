#include "tools/write-icon-png/desktop_icon.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "launcher/pictures.h"
#include "platform/png/png_file.h"

namespace zandrix {
namespace {

uint32_t alphaOf(uint32_t pixel) { return pixel >> 24; }

uint32_t at(const platform::png::RgbaImage& icon, int x, int y) {
  return icon.pixels[static_cast<size_t>(y) * static_cast<size_t>(icon.width) +
                     static_cast<size_t>(x)];
}

TEST(DesktopIcon, RoundedCornersAreTransparentTheRestIsTheLaunchersDrawing) {
  for (int size : {16, 32, 48, 64, 128, 256}) {
    SCOPED_TRACE(size);
    const platform::png::RgbaImage icon = drawDesktopIcon(size);
    const platform::Bitmap drawing = drawLauncherIcon(size);
    ASSERT_EQ(icon.width, size);
    ASSERT_EQ(icon.height, size);
    ASSERT_EQ(icon.pixels.size(), static_cast<size_t>(size) * static_cast<size_t>(size));
    const int last = size - 1;
    // The four corner pixels lie outside the rounded square.
    EXPECT_EQ(alphaOf(at(icon, 0, 0)), 0u);
    EXPECT_EQ(alphaOf(at(icon, last, 0)), 0u);
    EXPECT_EQ(alphaOf(at(icon, 0, last)), 0u);
    EXPECT_EQ(alphaOf(at(icon, last, last)), 0u);
    // The middle of each edge is the opaque black frame.
    EXPECT_EQ(at(icon, size / 2, 0), 0xFF000000u);
    EXPECT_EQ(at(icon, 0, size / 2), 0xFF000000u);
    EXPECT_EQ(at(icon, last, size / 2), 0xFF000000u);
    EXPECT_EQ(at(icon, size / 2, last), 0xFF000000u);
    // Inside, every pixel is the launcher's own, opaque.
    for (int y = size / 4; y < size - size / 4; ++y) {
      for (int x = size / 4; x < size - size / 4; ++x) {
        ASSERT_EQ(at(icon, x, y), 0xFF000000u | drawing.pixel(x, y)) << x << "," << y;
      }
    }
  }
}

TEST(DesktopIcon, KeepsItsTransparencyThroughAPngFile) {
  std::string file = (std::filesystem::temp_directory_path() / "zandrix-icon-XXXXXX").string();
  const int fd = mkstemp(file.data());
  ASSERT_GE(fd, 0);
  close(fd);
  const platform::png::RgbaImage icon = drawDesktopIcon(48);
  ASSERT_TRUE(platform::png::writeRgba(file, icon));
  const auto read = platform::png::readRgba(file);
  std::remove(file.c_str());
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->width, 48);
  EXPECT_EQ(read->height, 48);
  EXPECT_EQ(read->pixels, icon.pixels);
}

TEST(DesktopIcon, ImagesThatDoNotMatchTheirSizeAreNotWritten) {
  const platform::png::RgbaImage bad[] = {{0, 0, {}}, {2, 2, {0, 0, 0}}, {-1, 1, {0}}};
  std::string dir = (std::filesystem::temp_directory_path() / "zandrix-icon-XXXXXX").string();
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  const std::string file = dir + "/never.png";
  for (const auto& image : bad) EXPECT_FALSE(platform::png::writeRgba(file, image));
  EXPECT_FALSE(std::filesystem::exists(file));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace zandrix
