/*
 * Unpacks a surface into a tight array of red, green and blue bytes, lets libpng's simplified API
 * write it, and returns only whether that worked.
 */
#include "platform/headless/png_writer.h"

#include <png.h>

#include <cstring>
#include <vector>

namespace platform::headless {

bool writePng(const Surface& surface, const std::string& file) {
  const int width = surface.width();
  const int height = surface.height();
  std::vector<png_byte> rgb(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
  size_t at = 0;
  for (Colour pixel : surface.pixels()) {
    // The casts keep the low eight bits after each shift: 0x112233 becomes 0x11, 0x22, 0x33.
    rgb[at++] = static_cast<png_byte>(pixel >> 16);
    rgb[at++] = static_cast<png_byte>(pixel >> 8);
    rgb[at++] = static_cast<png_byte>(pixel);
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  int ok = png_image_write_to_file(&image, file.c_str(), 0, rgb.data(), width * 3, nullptr);
  png_image_free(&image);
  return ok != 0;
}

}  // namespace platform::headless
