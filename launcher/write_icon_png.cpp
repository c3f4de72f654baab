// Writes the launcher's icon as a PNG for the desktop: write-icon-png SIZE FILE
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "launcher/pictures.h"

namespace {

bool writePng(const platform::Bitmap& bitmap, const char* path) {
  // Closes the file on every return below; a null handle is never passed to fclose.
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path, "wb"), std::fclose);
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  // With no error handlers given, libpng reports a failure by jumping back here with a non-zero
  // value, so errors from the calls below all end in this clean-up.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, static_cast<png_uint_32>(bitmap.width),
               static_cast<png_uint_32>(bitmap.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // Three bytes per pixel and no padding: a width of 48 gives a row of 144 bytes.
  std::vector<png_byte> row(static_cast<size_t>(bitmap.width) * 3);
  for (int y = 0; y < bitmap.height; ++y) {
    for (int x = 0; x < bitmap.width; ++x) {
      const platform::Colour colour = bitmap.pixel(x, y);
      // The casts keep the low eight bits, so 0x123456 is written as 0x12, 0x34, 0x56.
      row[size_t(x) * 3] = static_cast<png_byte>(colour >> 16);
      row[size_t(x) * 3 + 1] = static_cast<png_byte>(colour >> 8);
      row[size_t(x) * 3 + 2] = static_cast<png_byte>(colour);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Flushed here because the result of the later fclose is dropped, and a full disk may only show
  // now.
  return std::fflush(file.get()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: write-icon-png SIZE FILE\n");
    return 2;
  }
  const int size = std::atoi(argv[1]);
  // Text that is not a number becomes 0 in atoi and is refused here too.
  if (size < 16 || size > 256) {
    std::fprintf(stderr, "write-icon-png: SIZE must be 16..256\n");
    return 2;
  }
  if (!writePng(zandrix::drawLauncherIcon(size), argv[2])) {
    std::fprintf(stderr, "write-icon-png: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
