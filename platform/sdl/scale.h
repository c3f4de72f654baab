// The integer scale at which the client area is shown on the desktop, and
// where the picture lies inside a window or on a full screen.
#pragma once

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>

namespace platform::sdl {

constexpr int MaxScale = 16;

// A scale written as a whole number 1..16; nothing for anything else.
inline std::optional<int> parseScale(std::string_view text) {
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > MaxScale) {
    return std::nullopt;
  }
  return value;
}

struct StartingScale {
  int scale = 1;
  bool cut = false;  // the scale asked for did not fit and was made smaller
};

// The window's scale: the largest whole scale at which the window's outer
// size (the picture and the frame around it) fits the usable desktop, or the
// scale asked for when that is smaller. Never below 1; an unknown desktop
// takes the request as it is.
inline StartingScale startingScale(int usableWidth, int usableHeight, int frameWidth,
                                   int frameHeight, int width, int height,
                                   std::optional<int> requested) {
  if (width <= 0 || height <= 0) return {1, false};
  if (usableWidth <= 0 || usableHeight <= 0) return {requested.value_or(1), false};
  int largest = 1;
  while (largest < MaxScale && (largest + 1) * width + frameWidth <= usableWidth &&
         (largest + 1) * height + frameHeight <= usableHeight) {
    ++largest;
  }
  if (!requested) return {largest, false};
  if (*requested > largest) return {largest, true};
  return {*requested, false};
}

// Where a picture of width x height is shown in an area: at the largest
// whole scale that fits (at least 1), centred; what is left is black.
struct Placement {
  int scale = 1;
  int left = 0;
  int top = 0;
};

inline Placement placeCentred(int areaWidth, int areaHeight, int width, int height) {
  if (width <= 0 || height <= 0) return {};
  const int scale = std::clamp(std::min(areaWidth / width, areaHeight / height), 1, MaxScale);
  return {scale, (areaWidth - scale * width) / 2, (areaHeight - scale * height) / 2};
}

// A point of the area as a pixel of the picture; points on the black border
// go to the nearest edge pixel.
struct PicturePoint {
  int x = 0;
  int y = 0;
};

inline int floorDivide(int value, int divisor) {
  const int quotient = value / divisor;
  return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

inline PicturePoint toPicture(const Placement& placement, int x, int y, int width, int height) {
  const int scale = std::max(placement.scale, 1);
  return {std::clamp(floorDivide(x - placement.left, scale), 0, std::max(width - 1, 0)),
          std::clamp(floorDivide(y - placement.top, scale), 0, std::max(height - 1, 0))};
}

}  // namespace platform::sdl
