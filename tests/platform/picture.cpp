/*
 * Enlarges a surface by whole-number pixel repetition into a PNG, and names the folder such
 * pictures go to.
 */
#include "tests/platform/picture.h"

#include <filesystem>

#include "platform/png/png_file.h"

namespace zandrix::testing {

bool writePng(const platform::Surface& surface, const std::string& path, int scale) {
  platform::png::Image image{surface.width() * scale, surface.height() * scale, {}};
  image.pixels.reserve(static_cast<size_t>(image.width) * static_cast<size_t>(image.height));
  for (int y = 0; y < image.height; ++y) {
    // Integer division repeats source pixels: at scale 3, x 0 to 2 read column 0.
    for (int x = 0; x < image.width; ++x) image.pixels.push_back(surface.pixel(x / scale, y / scale));
  }
  return platform::png::write(path, image);
}

std::string picturePath(const std::string& name) {
  const std::filesystem::path folder = std::filesystem::path(ZANDRIX_BINARY_DIR) / "pictures";
  // With an error code, a failed creation does not throw; the path is returned regardless.
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  return (folder / name).string();
}

}  // namespace zandrix::testing
