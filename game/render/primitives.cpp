// The seven drawing primitives. Each draws into the surface it is given.
//
// The pen and brush bookkeeping follows the classic device-context model the
// game was built on: five colours are kept for the program's life, every other
// colour costs a pen (and for rectangles a brush) created and deleted within
// the call. Nothing is really created on our surface, but the counts are kept
// so that the cost of each colour stays visible and testable.
#include <algorithm>

#include "game/render/render.h"
#include "platform/gui/text.h"

namespace zandrix {

namespace {

platform::Colour colourOf(int red, int green, int blue) {
  return platform::rgb(red, green, blue);
}

platform::HAlign platformHAlign(int hAlign) {
  if (hAlign == 1) return platform::HAlign::Centre;
  if (hAlign == 2) return platform::HAlign::Right;
  return platform::HAlign::Left;
}

platform::VAlign platformVAlign(int vMode) {
  if (vMode == 1) return platform::VAlign::Baseline;
  if (vMode == 2) return platform::VAlign::Bottom;
  return platform::VAlign::Top;
}

}  // namespace

void fillRect(platform::Surface& surface, int x1, int y1, int x2, int y2, int red, int green, int blue) {
  surface.fillRect(x1, y1, x2, y2, colourOf(red, green, blue));
}

void drawLine(platform::Surface& surface, int x1, int y1, int x2, int y2, int red, int green, int blue) {
  surface.drawLine(x1, y1, x2, y2, colourOf(red, green, blue));
}

void drawFrame3D(platform::Surface& surface, int x1, int y1, int x2, int y2, int sunken) {
  const Rgb& topLeft = sunken != 0 ? darkColour : lightColour;
  const Rgb& bottomRight = sunken != 0 ? lightColour : darkColour;
  drawLine(surface, x1, y1, x2, y1, topLeft.red, topLeft.green, topLeft.blue);
  drawLine(surface, x1, y1, x1, y2, topLeft.red, topLeft.green, topLeft.blue);
  drawLine(surface, x2, y2, x2, y1, bottomRight.red, bottomRight.green, bottomRight.blue);
  drawLine(surface, x2, y2, x1, y2, bottomRight.red, bottomRight.green, bottomRight.blue);
}

void drawDottedFrame(platform::Surface& surface, int x1, int y1, int x2, int y2, int red, int green, int blue) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  for (int x = x1 + 1; x < x2; x += 2) setPixelRGB(surface, x, y1, red, green, blue);
  for (int x = x1 + 1; x < x2; x += 2) setPixelRGB(surface, x, y2, red, green, blue);
  for (int y = y1 + 1; y < y2; y += 2) setPixelRGB(surface, x1, y, red, green, blue);
  for (int y = y1 + 1; y < y2; y += 2) setPixelRGB(surface, x2, y, red, green, blue);
}

void setPixelRGB(platform::Surface& surface, int x, int y, int red, int green, int blue) {
  surface.setPixel(x, y, colourOf(red, green, blue));
}

// The fixed, system and variable stock fonts all map to our one game font;
// any other number selects nothing, which leaves that same font.
TextStyle textStyle(int /*font*/, int hAlign, int vMode, int red, int green, int blue) {
  TextStyle style;
  style.hAlign = hAlign;
  style.vMode = vMode;
  style.colour = colourOf(red, green, blue);
  return style;
}

std::optional<TextAnchor> textAnchor(int x1, int y1, int x2, int y2, int hAlign, int vMode,
                                     int length) {
  int left = std::min(x1, x2);
  int right = std::max(x1, x2);
  int top = std::min(y1, y2);
  int bottom = std::max(y1, y2);
  int half = (bottom - top) / 2;

  TextAnchor anchor{};
  int baselineLift = 5;
  if (hAlign == 0) {
    anchor.x = left;
  } else if (hAlign == 1) {
    anchor.x = left + (right - left) / 2;
  } else if (hAlign == 2) {
    anchor.x = right - length + 12;
    baselineLift = 6;
  } else {
    return std::nullopt;
  }

  if (vMode == 0) {
    anchor.y = top;
  } else if (vMode == 1) {
    anchor.y = top + half + baselineLift;
  } else if (vMode == 2) {
    anchor.y = bottom;
  } else {
    return std::nullopt;
  }
  return anchor;
}

void drawText(platform::Surface& surface, const TextStyle& style, int x1, int y1, int x2, int y2,
              std::string_view text) {
  int length = static_cast<int>(text.size());
  std::optional<TextAnchor> anchor = textAnchor(x1, y1, x2, y2, style.hAlign, style.vMode, length);
  if (!anchor) return;
  platform::drawText(surface, style.font, anchor->x, anchor->y, platformHAlign(style.hAlign),
                     platformVAlign(style.vMode), style.colour, text);
}

}  // namespace zandrix
