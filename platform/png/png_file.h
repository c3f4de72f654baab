// Pictures as PNG files: the headless program's screenshots, the desktop
// icons, the level maker's pictures and the tests' golden pictures all go
// through these two calls.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/gui/surface.h"

namespace platform::png {

// Pixels row by row, 0x00RRGGBB.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<Colour> pixels;
};

// Pixels row by row, 0xAARRGGBB: alpha 0 is transparent, 255 opaque.
struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
};

// An 8-bit RGB PNG; false when the file could not be written whole.
bool write(const std::string& file, const Image& image);
bool write(const std::string& file, const Surface& surface);
bool write(const std::string& file, const Bitmap& bitmap);

// An 8-bit RGBA PNG (not premultiplied), for pictures with transparency.
bool writeRgba(const std::string& file, const RgbaImage& image);

// Any PNG, read as 8-bit RGB (alpha dropped); nothing when unreadable.
std::optional<Image> read(const std::string& file);
// Any PNG with its transparency; an opaque PNG reads with alpha 255.
std::optional<RgbaImage> readRgba(const std::string& file);

}  // namespace platform::png
