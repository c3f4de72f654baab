/*
 * Turns the launcher's drawing into RGBA pixels with smooth rounded corners, and separately packs
 * finished PNG images into a Windows icon file. Drawing goes pixel by pixel: one signed distance
 * to the rounded square's edge decides both the colour and the alpha. Packing takes PNG bytes the
 * caller has already encoded, so the two halves share no state.
 */
#include "launcher/icon/desktop_icon.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "launcher/pictures.h"

namespace zandrix {

namespace {

// How far a point lies outside the icon's rounded square (negative inside).
double distanceOutside(double x, double y, int size, double radius) {
  const double half = size / 2.0;
  // Measured from the centre of the corner arc. For size 32 and radius 4, the pixel centre (0.5,
  // 0.5) gives qx = qy = 15.5 - 12 = 3.5, hypot 4.95, and so 0.95 outside.
  const double qx = std::abs(x - half) - (half - radius);
  const double qy = std::abs(y - half) - (half - radius);
  const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
  return outside + std::min(std::max(qx, qy), 0.0) - radius;
}

uint32_t withAlpha(platform::Colour colour, double coverage) {
  const auto alpha = static_cast<uint32_t>(std::lround(std::clamp(coverage, 0.0, 1.0) * 255.0));
  return alpha << 24 | (colour & 0xFFFFFF);
}

}  // namespace

platform::png::RgbaImage drawDesktopIcon(int size) {
  const platform::Bitmap picture = drawLauncherIcon(size);
  // The launcher's one-pixel black frame follows the rounded corners.
  const double radius = std::max(3.0, size / 8.0);
  platform::png::RgbaImage icon{size, size, {}};
  icon.pixels.reserve(static_cast<size_t>(size) * static_cast<size_t>(size));
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const double distance = distanceOutside(x + 0.5, y + 0.5, size, radius);
      const platform::Colour colour =
          distance > -1.0 ? platform::rgb(0, 0, 0)
                          : picture.pixels[static_cast<size_t>(y) * static_cast<size_t>(size) +
                                           static_cast<size_t>(x)];
      // Half a pixel either side of the edge fades the alpha: distance -0.5 or less is opaque, 0.5
      // or more is transparent.
      icon.pixels.push_back(withAlpha(colour, 0.5 - distance));
    }
  }
  return icon;
}

namespace {

void putLittle(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

}  // namespace

std::vector<uint8_t> packIconFile(const std::vector<IconImage>& images) {
  std::vector<uint8_t> out;
  putLittle(out, 0, 2);  // reserved
  putLittle(out, 1, 2);  // an icon, not a cursor
  putLittle(out, static_cast<uint32_t>(images.size()), 2);
  // Image data starts after the 6-byte header and the 16-byte entries: two images of 100 and 200
  // bytes lie at 38 and 138. The data loop below must keep the entries' order.
  auto offset = static_cast<uint32_t>(6 + 16 * images.size());
  for (const IconImage& image : images) {
    const uint32_t side = image.size >= 256 ? 0 : static_cast<uint32_t>(image.size);
    putLittle(out, side, 1);
    putLittle(out, side, 1);
    putLittle(out, 0, 1);   // no palette
    putLittle(out, 0, 1);   // reserved
    putLittle(out, 1, 2);   // planes
    putLittle(out, 32, 2);  // bits per pixel
    putLittle(out, static_cast<uint32_t>(image.png.size()), 4);
    putLittle(out, offset, 4);
    offset += static_cast<uint32_t>(image.png.size());
  }
  for (const IconImage& image : images) out.insert(out.end(), image.png.begin(), image.png.end());
  return out;
}

}  // namespace zandrix
