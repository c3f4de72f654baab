// The integer scale at which the client area is shown on the desktop.
#pragma once

#include <charconv>
#include <string_view>

namespace platform::sdl {

constexpr int MaxScale = 16;

// ZANDRIX_SCALE=N (1..16) when given and sound; otherwise the largest whole
// scale that keeps the picture within 90% of the desktop, and at least 1.
inline int integerScale(int desktopWidth, int desktopHeight, int width, int height,
                        const char* requested) {
  if (requested) {
    std::string_view text(requested);
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc() && end == text.data() + text.size() && value >= 1 &&
        value <= MaxScale) {
      return value;
    }
  }
  if (width <= 0 || height <= 0) return 1;
  int scale = 1;
  while (scale < MaxScale && 10 * (scale + 1) * width <= 9 * desktopWidth &&
         10 * (scale + 1) * height <= 9 * desktopHeight) {
    ++scale;
  }
  return scale;
}

}  // namespace platform::sdl
