// A 32-bit pixel surface with the raster rules the game relies on.
//
// Pixels are 0x00RRGGBB. Every operation clips at the surface's edges.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

using Colour = uint32_t;  // 0x00RRGGBB

constexpr Colour rgb(int red, int green, int blue) {
  return (static_cast<Colour>(red & 0xFF) << 16) | (static_cast<Colour>(green & 0xFF) << 8) |
         static_cast<Colour>(blue & 0xFF);
}

// The grey of a window's face, and of a window before its first paint.
constexpr Colour LightGrey = rgb(192, 192, 192);

// A rectangle of pixels: left and top inside it, right and bottom just past it.
struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;   // exclusive
  int bottom = 0;  // exclusive

  int width() const { return right - left; }
  int height() const { return bottom - top; }
  bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
  Rect inset(int by) const { return {left + by, top + by, right - by, bottom - by}; }
  Rect moved(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
};

// A picture held in memory: rows from the top, each row from the left.
struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<Colour> pixels;

  Colour pixel(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
};

class Surface {
 public:
  Surface(int width, int height, Colour fill = 0);

  int width() const { return width_; }
  int height() const { return height_; }
  bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  // Reads 0 outside the surface.
  Colour pixel(int x, int y) const;
  void setPixel(int x, int y, Colour colour);
  void fill(Colour colour);

  // Covers x1..x2-1 by y1..y2-1 after ordering the corners.
  void fillRect(int x1, int y1, int x2, int y2, Colour colour);
  // Draws the start pixel and omits the end pixel.
  void drawLine(int x1, int y1, int x2, int y2, Colour colour);
  // Copies width x height pixels of the bitmap from (sourceX, sourceY) to (x, y).
  void copyBitmap(const Bitmap& source, int x, int y, int width, int height, int sourceX = 0,
                  int sourceY = 0);
  // A 32 x 32 bottom-up picture of 0x00RRGGBB pixels: the first 32 pixels in
  // memory are the bottom row. Its top-left corner lands at (x, y).
  void blitBottomUp32(const uint32_t* pixels, int x, int y);
  // Copies a region of another surface.
  void copyFrom(const Surface& source, int sourceX, int sourceY, int width, int height, int x,
                int y);

  const std::vector<Colour>& pixels() const { return pixels_; }
  std::vector<Colour>& pixels() { return pixels_; }

 private:
  int width_;
  int height_;
  std::vector<Colour> pixels_;
};

}  // namespace platform
