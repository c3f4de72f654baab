/*
 * Compares what a test drew with a stored PNG, pixel by pixel and with no tolerance. The surface
 * is first copied into a flat row-by-row array, the layout that the PNG helpers and the comparison
 * share. An environment variable switches the same call from comparing to rewriting the stored
 * picture.
 */
#include "tests/render/golden.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <utility>

#include "platform/png/png_file.h"

namespace zandrix::testing {

namespace {

std::string goldenPath(const std::string& name) {
  return std::string(ZANDRIX_SOURCE_DIR) + "/tests/render/golden/" + name + ".png";
}

std::string actualPath(const std::string& name) {
  return std::string(ZANDRIX_BINARY_DIR) + "/golden-actual/" + name + ".png";
}

// Only the exact value "1" counts; unset, "0" or "true" all leave the comparison on.
bool updating() {
  const char* value = std::getenv("ZANDRIX_UPDATE_GOLDENS");
  return value != nullptr && std::string(value) == "1";
}

}  // namespace

bool writePng(const std::string& path, const std::vector<platform::Colour>& pixels, int width,
              int height) {
  return platform::png::write(path, platform::png::Image{width, height, pixels});
}

// On failure returns false and leaves the three outputs as they were.
bool readPng(const std::string& path, std::vector<platform::Colour>& pixels, int& width,
             int& height) {
  std::optional<platform::png::Image> image = platform::png::read(path);
  if (!image) return false;
  width = image->width;
  height = image->height;
  pixels = std::move(image->pixels);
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
  // Returns before any comparison, so an updating run accepts whatever was drawn.
  if (updating()) {
    ASSERT_TRUE(writePng(goldenPath(name), actual, GoldenWidth, GoldenHeight)) << goldenPath(name);
    return;
  }
  std::vector<platform::Colour> expected;
  int width = 0;
  int height = 0;
  ASSERT_TRUE(readPng(goldenPath(name), expected, width, height))
      << "missing golden " << goldenPath(name) << " (ZANDRIX_UPDATE_GOLDENS=1 writes it)";
  // The loop below indexes both arrays by the golden size, so another size must stop here. ASSERT
  // leaves only this function; the calling test runs on.
  ASSERT_EQ(width, GoldenWidth);
  ASSERT_EQ(height, GoldenHeight);
  int differing = 0;
  int firstX = -1;
  int firstY = -1;
  for (int i = 0; i < GoldenWidth * GoldenHeight; ++i) {
    if (actual[static_cast<size_t>(i)] != expected[static_cast<size_t>(i)]) {
      if (differing == 0) {
        // Undoes y * GoldenWidth + x: index GoldenWidth + 2 gives (2, 1).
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
