#include "tests/render/golden.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace zandrix::testing {

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

std::string goldenPath(const std::string& name) {
  return std::string(ZANDRIX_SOURCE_DIR) + "/tests/render/golden/" + name + ".png";
}

std::string actualPath(const std::string& name) {
  return std::string(ZANDRIX_BINARY_DIR) + "/golden-actual/" + name + ".png";
}

bool updating() {
  const char* value = std::getenv("ZANDRIX_UPDATE_GOLDENS");
  return value != nullptr && std::string(value) == "1";
}

}  // namespace

bool writePng(const std::string& path, const std::vector<platform::Colour>& pixels, int width,
              int height) {
  File file(std::fopen(path.c_str(), "wb"));
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  std::vector<png_byte> row(static_cast<size_t>(width) * 3);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      platform::Colour c = pixels[static_cast<size_t>(y * width + x)];
      row[static_cast<size_t>(x) * 3] = static_cast<png_byte>((c >> 16) & 0xFF);
      row[static_cast<size_t>(x) * 3 + 1] = static_cast<png_byte>((c >> 8) & 0xFF);
      row[static_cast<size_t>(x) * 3 + 2] = static_cast<png_byte>(c & 0xFF);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

bool readPng(const std::string& path, std::vector<platform::Colour>& pixels, int& width,
             int& height) {
  File file(std::fopen(path.c_str(), "rb"));
  if (!file) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  std::vector<png_byte> row;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_init_io(png, file.get());
  png_read_info(png, info);
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_strip_alpha(png);
  png_set_gray_to_rgb(png);
  png_read_update_info(png, info);
  width = static_cast<int>(png_get_image_width(png, info));
  height = static_cast<int>(png_get_image_height(png, info));
  row.resize(png_get_rowbytes(png, info));
  pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  for (int y = 0; y < height; ++y) {
    png_read_row(png, row.data(), nullptr);
    for (int x = 0; x < width; ++x) {
      const png_byte* p = &row[static_cast<size_t>(x) * 3];
      pixels[static_cast<size_t>(y * width + x)] = platform::rgb(p[0], p[1], p[2]);
    }
  }
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

std::vector<platform::Colour> clientArea(const platform::Surface& surface) {
  std::vector<platform::Colour> pixels(static_cast<size_t>(GoldenWidth) * GoldenHeight);
  for (int y = 0; y < GoldenHeight; ++y) {
    for (int x = 0; x < GoldenWidth; ++x) {
      pixels[static_cast<size_t>(y * GoldenWidth + x)] = surface.pixel(x, y);
    }
  }
  return pixels;
}

void expectMatchesGolden(const platform::Surface& surface, const std::string& name) {
  std::vector<platform::Colour> actual = clientArea(surface);
  if (updating()) {
    ASSERT_TRUE(writePng(goldenPath(name), actual, GoldenWidth, GoldenHeight)) << goldenPath(name);
    return;
  }
  std::vector<platform::Colour> expected;
  int width = 0;
  int height = 0;
  ASSERT_TRUE(readPng(goldenPath(name), expected, width, height))
      << "missing golden " << goldenPath(name) << " (ZANDRIX_UPDATE_GOLDENS=1 writes it)";
  ASSERT_EQ(width, GoldenWidth);
  ASSERT_EQ(height, GoldenHeight);
  int differing = 0;
  int firstX = -1;
  int firstY = -1;
  for (int i = 0; i < GoldenWidth * GoldenHeight; ++i) {
    if (actual[static_cast<size_t>(i)] != expected[static_cast<size_t>(i)]) {
      if (differing == 0) {
        firstX = i % GoldenWidth;
        firstY = i / GoldenWidth;
      }
      ++differing;
    }
  }
  if (differing != 0) {
    std::filesystem::create_directories(std::filesystem::path(actualPath(name)).parent_path());
    writePng(actualPath(name), actual, GoldenWidth, GoldenHeight);
  }
  EXPECT_EQ(differing, 0) << name << ": first difference at (" << firstX << ", " << firstY
                          << "); picture drawn: " << actualPath(name);
}

}  // namespace zandrix::testing
