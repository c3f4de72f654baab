#include "platform/gui/surface.h"

#include <algorithm>
#include <cstdlib>

namespace platform {

namespace {

// Wide enough for any difference or product of two ints.
__extension__ typedef __int128 Wide;

// A rectangle of pixels, left/top inclusive, right/bottom exclusive.
struct Span {
  int64_t left;
  int64_t top;
  int64_t right;
  int64_t bottom;
  bool empty() const { return left >= right || top >= bottom; }
};

Span intersect(const Span& a, const Span& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
}

size_t indexOf(int64_t x, int64_t y, int width) {
  return static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
}

// Clips a copy of width x height pixels from (sourceX, sourceY) in a source of
// sourceWidth x sourceHeight to (x, y) in a target of targetWidth x targetHeight.
// Returns the target span to write; the source point follows by the same offset.
Span clipCopy(int64_t sourceWidth, int64_t sourceHeight, int64_t sourceX, int64_t sourceY,
              int64_t targetWidth, int64_t targetHeight, int64_t x, int64_t y, int64_t width,
              int64_t height) {
  if (width <= 0 || height <= 0) return {0, 0, 0, 0};
  Span target{x, y, x + width, y + height};
  target = intersect(target, {0, 0, targetWidth, targetHeight});
  // The source rectangle seen in target coordinates.
  Span source{x - sourceX, y - sourceY, x - sourceX + sourceWidth, y - sourceY + sourceHeight};
  return intersect(target, source);
}

}  // namespace

Surface::Surface(int width, int height, Colour fill)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_), fill) {
  if (width_ == 0 || height_ == 0) width_ = height_ = 0;
}

Colour Surface::pixel(int x, int y) const {
  return contains(x, y) ? pixels_[indexOf(x, y, width_)] : 0;
}

void Surface::setPixel(int x, int y, Colour colour) {
  if (contains(x, y)) pixels_[indexOf(x, y, width_)] = colour;
}

void Surface::fill(Colour colour) { std::fill(pixels_.begin(), pixels_.end(), colour); }

void Surface::fillRect(int x1, int y1, int x2, int y2, Colour colour) {
  Span area{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
  area = intersect(area, {0, 0, width_, height_});
  if (area.empty()) return;
  // The first row is filled pixel by pixel and copied into the others, which
  // the library's block copy does many pixels at a time.
  const auto first = pixels_.begin() + static_cast<std::ptrdiff_t>(indexOf(area.left, area.top, width_));
  const auto span = static_cast<std::ptrdiff_t>(area.right - area.left);
  std::fill(first, first + span, colour);
  for (int64_t y = area.top + 1; y < area.bottom; ++y) {
    std::copy(first, first + span,
              pixels_.begin() + static_cast<std::ptrdiff_t>(indexOf(area.left, y, width_)));
  }
}

// A DDA along the major axis: step i (0..length-1) lies at major + i and at the
// minor coordinate rounded from the exact line, halves rounded towards the start.
// The end point is step `length`, which is never drawn, as a one-pixel pen's
// line omits its last pixel. Only the steps whose major coordinate lies on the
// surface are visited, so lines of any length cost at most one surface side.
void Surface::drawLine(int x1, int y1, int x2, int y2, Colour colour) {
  const int64_t dx = static_cast<int64_t>(x2) - x1;
  const int64_t dy = static_cast<int64_t>(y2) - y1;
  const bool xMajor = std::llabs(dx) >= std::llabs(dy);
  const int64_t length = xMajor ? std::llabs(dx) : std::llabs(dy);
  if (length == 0) return;
  const int64_t majorStart = xMajor ? x1 : y1;
  const int64_t minorStart = xMajor ? y1 : x1;
  const int64_t majorStep = (xMajor ? dx : dy) > 0 ? 1 : -1;
  const int64_t minorDelta = xMajor ? dy : dx;
  const int64_t minorSign = minorDelta < 0 ? -1 : 1;
  const int64_t minorMagnitude = std::llabs(minorDelta);
  const int64_t majorLimit = xMajor ? width_ : height_;

  // Steps whose major coordinate falls inside 0..majorLimit-1.
  int64_t first = 0;
  int64_t last = length - 1;
  if (majorStep > 0) {
    first = std::max<int64_t>(first, -majorStart);
    last = std::min<int64_t>(last, majorLimit - 1 - majorStart);
  } else {
    first = std::max<int64_t>(first, majorStart - (majorLimit - 1));
    last = std::min<int64_t>(last, majorStart);
  }
  // A level or upright line: its steps are one run of pixels in one row or column.
  if (minorMagnitude == 0) {
    if (first > last || minorStart < 0 || minorStart >= (xMajor ? height_ : width_)) return;
    const int64_t from = std::min(majorStart + majorStep * first, majorStart + majorStep * last);
    const int64_t to = std::max(majorStart + majorStep * first, majorStart + majorStep * last);
    if (xMajor) {
      const auto start = pixels_.begin() + static_cast<std::ptrdiff_t>(indexOf(from, minorStart, width_));
      std::fill(start, start + (to - from + 1), colour);
    } else {
      for (int64_t y = from; y <= to; ++y) pixels_[indexOf(minorStart, y, width_)] = colour;
    }
    return;
  }
  // Lines within a billion pixels, which are all the ones drawn on a window,
  // round in 64 bits; only longer ones need the wide numbers.
  const bool narrow = length < (int64_t{1} << 30) && minorMagnitude < (int64_t{1} << 30);
  for (int64_t i = first; i <= last; ++i) {
    const int64_t offset =
        minorMagnitude == 0 ? 0
        : narrow ? (2 * i * minorMagnitude + length - 1) / (2 * length)
                 : static_cast<int64_t>((static_cast<Wide>(2) * i * minorMagnitude + length - 1) /
                                        (static_cast<Wide>(2) * length));
    const int64_t major = majorStart + majorStep * i;
    const int64_t minor = minorStart + minorSign * offset;
    const int64_t x = xMajor ? major : minor;
    const int64_t y = xMajor ? minor : major;
    if (x >= 0 && y >= 0 && x < width_ && y < height_) pixels_[indexOf(x, y, width_)] = colour;
  }
}

void Surface::copyBitmap(const Bitmap& source, int x, int y, int width, int height, int sourceX,
                         int sourceY) {
  if (source.width <= 0 || source.height <= 0) return;
  // A bitmap whose pixel store is shorter than its size claims counts only its full rows.
  const int64_t rows =
      std::min<int64_t>(source.height, static_cast<int64_t>(source.pixels.size()) / source.width);
  const Span target =
      clipCopy(source.width, rows, sourceX, sourceY, width_, height_, x, y, width, height);
  if (target.empty()) return;
  const int64_t offsetX = static_cast<int64_t>(sourceX) - x;
  const int64_t offsetY = static_cast<int64_t>(sourceY) - y;
  for (int64_t row = target.top; row < target.bottom; ++row) {
    const auto from = source.pixels.begin() +
                      static_cast<std::ptrdiff_t>(
                          indexOf(target.left + offsetX, row + offsetY, source.width));
    std::copy(from, from + (target.right - target.left),
              pixels_.begin() + static_cast<std::ptrdiff_t>(indexOf(target.left, row, width_)));
  }
}

void Surface::blitBottomUp32(const uint32_t* pixels, int x, int y) {
  if (pixels == nullptr) return;
  const Span target = intersect({x, y, static_cast<int64_t>(x) + 32, static_cast<int64_t>(y) + 32},
                                {0, 0, width_, height_});
  if (target.empty()) return;
  for (int64_t row = target.top; row < target.bottom; ++row) {
    const int64_t sourceRow = 31 - (row - y);
    for (int64_t column = target.left; column < target.right; ++column) {
      pixels_[indexOf(column, row, width_)] = pixels[sourceRow * 32 + (column - x)] & 0x00FFFFFFu;
    }
  }
}

void Surface::copyFrom(const Surface& source, int sourceX, int sourceY, int width, int height,
                       int x, int y) {
  const Span target = clipCopy(source.width_, source.height_, sourceX, sourceY, width_, height_, x,
                               y, width, height);
  if (target.empty()) return;
  const int64_t offsetX = static_cast<int64_t>(sourceX) - x;
  const int64_t offsetY = static_cast<int64_t>(sourceY) - y;
  const int64_t span = target.right - target.left;
  // Copying a surface onto itself: walk the rows away from the overlap.
  const bool upwards = &source == this && offsetY < 0;
  for (int64_t step = 0; step < target.bottom - target.top; ++step) {
    const int64_t row = upwards ? target.bottom - 1 - step : target.top + step;
    const auto from = source.pixels_.begin() + static_cast<std::ptrdiff_t>(indexOf(
                                                   target.left + offsetX, row + offsetY, source.width_));
    const auto to = pixels_.begin() + static_cast<std::ptrdiff_t>(indexOf(target.left, row, width_));
    if (&source == this && offsetY == 0 && offsetX < 0) {
      // Same row, moving right: copy backwards so no pixel is read after it is overwritten.
      std::copy_backward(from, from + span, to + span);
    } else {
      std::copy(from, from + span, to);
    }
  }
}

}  // namespace platform
