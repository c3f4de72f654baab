/*
 * Compares the desktop icon with the launcher's own drawing pixel by pixel, then sends it through
 * a PNG file and back to see that no alpha is lost. Images whose pixel count does not fit their
 * size must be refused before a file appears. The Windows icon file is checked at byte level, with
 * made-up image bytes, against the offsets its directory must hold.
 */
#include "launcher/icon/desktop_icon.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>
#include <cstdio>
#include <filesystem>
#include <string>

#include "launcher/pictures.h"
#include "platform/png/png_file.h"

namespace zandrix {
namespace {

// Alpha is the top byte of a pixel: 0xFF000000 gives 255, fully opaque.
uint32_t alphaOf(uint32_t pixel) { return pixel >> 24; }

// Pixels lie row after row from the top left. Nothing checks the range here, so x and y must be
// inside the icon; the test asserts the sizes before its first call.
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
      // Covers the middle half of each axis, 4 to 11 for size 16, which stays clear of the frame
      // and the rounded corners.
      for (int x = size / 4; x < size - size / 4; ++x) {
        // The OR sets full alpha on the drawing's colour. As an ASSERT it stops at the first wrong
        // pixel instead of reporting thousands.
        ASSERT_EQ(at(icon, x, y), 0xFF000000u | drawing.pixel(x, y)) << x << "," << y;
      }
    }
  }
}

TEST(DesktopIcon, KeepsItsTransparencyThroughAPngFile) {
  // mkstemp writes the real name over the X's, so the string has to be modifiable.
  std::string file = (std::filesystem::temp_directory_path() / "zandrix-icon-XXXXXX").string();
  const int fd = mkstemp(file.data());
  ASSERT_GE(fd, 0);
  // Only the unique name is wanted; the PNG functions open the file by path themselves.
  close(fd);
  const platform::png::RgbaImage icon = drawDesktopIcon(48);
  ASSERT_TRUE(platform::png::writeRgba(file, icon));
  const auto read = platform::png::readRgba(file);
  // Removed before the result is checked, so a failed read leaves no file behind.
  std::remove(file.c_str());
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->width, 48);
  EXPECT_EQ(read->height, 48);
  EXPECT_EQ(read->pixels, icon.pixels);
}

TEST(DesktopIcon, ImagesThatDoNotMatchTheirSizeAreNotWritten) {
  // No pixels at all, three pixels where 2 by 2 needs four, and a negative width.
  const platform::png::RgbaImage bad[] = {{0, 0, {}}, {2, 2, {0, 0, 0}}, {-1, 1, {0}}};
  std::string dir = (std::filesystem::temp_directory_path() / "zandrix-icon-XXXXXX").string();
  // A fresh folder makes sure that never.png can exist only if writeRgba made it.
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  const std::string file = dir + "/never.png";
  for (const auto& image : bad) EXPECT_FALSE(platform::png::writeRgba(file, image));
  EXPECT_FALSE(std::filesystem::exists(file));
  std::filesystem::remove_all(dir);
}

// Reads a little-endian number by starting at its highest byte: 01 02 gives 2, then 2 << 8 | 1 =
// 0x0201. at() throws on a file that is too short instead of reading past it.
uint32_t little(const std::vector<uint8_t>& bytes, size_t at, int count) {
  uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes.at(at + static_cast<size_t>(i));
  return value;
}

// Each directory entry names its image's side (256 as 0), 32 bits per
// pixel, and the exact size and place of its bytes, which follow in order.
TEST(WindowsIconFile, DirectoryEntriesPointAtEachImageInOrder) {
  const std::vector<IconImage> images = {
      {16, {1, 2, 3}}, {48, {4, 5, 6, 7, 8}}, {256, {9}}};
  const std::vector<uint8_t> file = packIconFile(images);
  // A 6-byte header, three 16-byte entries and 9 bytes of images make 63.
  ASSERT_EQ(file.size(), 6u + 16u * 3u + 3u + 5u + 1u);
  EXPECT_EQ(little(file, 0, 2), 0u);
  EXPECT_EQ(little(file, 2, 2), 1u);
  EXPECT_EQ(little(file, 4, 2), 3u);
  // The first image follows the directory at 54; the next two must then start at 57 and 62.
  size_t offset = 6 + 16 * 3;
  for (size_t i = 0; i < images.size(); ++i) {
    SCOPED_TRACE(images[i].size);
    const size_t entry = 6 + 16 * i;
    const uint32_t side = images[i].size == 256 ? 0u : static_cast<uint32_t>(images[i].size);
    EXPECT_EQ(file[entry], side);
    EXPECT_EQ(file[entry + 1], side);
    EXPECT_EQ(little(file, entry + 4, 2), 1u);
    EXPECT_EQ(little(file, entry + 6, 2), 32u);
    EXPECT_EQ(little(file, entry + 8, 4), images[i].png.size());
    // An ASSERT, because the comparison below reads from this place and has no end check of its
    // own.
    ASSERT_EQ(little(file, entry + 12, 4), offset);
    EXPECT_TRUE(std::equal(images[i].png.begin(), images[i].png.end(), file.begin() + static_cast<long>(offset)));
    offset += images[i].png.size();
  }
}

// The table's ends are tied to the limits for desktop icons, so adding a size or moving a limit
// has to be done in both places.
TEST(WindowsIconFile, TheSetRunsFromTheSmallestToTheLargestDesktopIcon) {
  EXPECT_EQ(std::size(WindowsIconSizes), 7u);
  EXPECT_EQ(WindowsIconSizes[0], SmallestDesktopIcon);
  EXPECT_EQ(WindowsIconSizes[std::size(WindowsIconSizes) - 1], LargestDesktopIcon);
}

}  // namespace
}  // namespace zandrix
