#include "platform/gui/ui.h"

#include <algorithm>
#include <climits>

#include "platform/gui/text.h"

namespace platform {

namespace {

int scaled(int units, int numerator, int denominator) {
  const int64_t pixels = static_cast<int64_t>(units) * numerator / denominator;
  return static_cast<int>(std::clamp<int64_t>(pixels, INT_MIN, INT_MAX));
}

}  // namespace

// The dialog font's base units: its average character width and its height.
int dialogUnitsToPixelsX(int units) { return scaled(units, metrics(Font::Small).averageWidth, 4); }

int dialogUnitsToPixelsY(int units) { return scaled(units, metrics(Font::Small).height, 8); }

}  // namespace platform
