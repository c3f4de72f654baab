#include "tests/platform/picture.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace zandrix::testing {

bool writePng(const platform::Surface& surface, const std::string& path, int scale) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return false;
  }
  const int width = surface.width() * scale;
  const int height = surface.height() * scale;
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<png_byte> row(static_cast<size_t>(width) * 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const platform::Colour colour = surface.pixel(x / scale, y / scale);
      row[static_cast<size_t>(x) * 3] = static_cast<png_byte>(colour >> 16);
      row[static_cast<size_t>(x) * 3 + 1] = static_cast<png_byte>(colour >> 8);
      row[static_cast<size_t>(x) * 3 + 2] = static_cast<png_byte>(colour);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(file) == 0;
}

}  // namespace zandrix::testing
