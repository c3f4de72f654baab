// The frame renderer and the drawing primitives through which all drawing goes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "game/world/world.h"
#include "platform/gui/surface.h"
#include "platform/gui/text.h"

namespace zandrix {

struct Rgb {
  int red;
  int green;
  int blue;
};

// The two 3D frame colours of the back buffer.
constexpr Rgb lightColour{255, 255, 255};
constexpr Rgb darkColour{128, 128, 128};

// The 26 tile pictures, entry i being picture 105 + i; loaded at start-up.
extern std::array<const platform::Bitmap*, 26> iconBitmaps;
void loadIconBitmaps();

// Draws one complete picture of the world into the surface: the play view,
// or the menu preview while the menu or the pause is up. The dead banner
// measures its time by world.now, the clock of the last tick.
void composeFrame(platform::Surface& surface, World& world);

// The primitives draw into the surface they are given.
void fillRect(platform::Surface& surface, int x1, int y1, int x2, int y2, int red, int green,
              int blue);
void drawLine(platform::Surface& surface, int x1, int y1, int x2, int y2, int red, int green,
              int blue);
void drawFrame3D(platform::Surface& surface, int x1, int y1, int x2, int y2, int sunken);
void drawDottedFrame(platform::Surface& surface, int x1, int y1, int x2, int y2, int red,
                     int green, int blue);
void setPixelRGB(platform::Surface& surface, int x, int y, int red, int green, int blue);
// What drawText draws with: the horizontal alignment (0 left, 1 centred, 2
// right), the vertical mode (0 top, 1 baseline, 2 bottom), the font and the
// colour; a value handed to each call, so that no drawing leaves a style
// behind for the next.
struct TextStyle {
  int hAlign = 0;
  int vMode = 0;
  platform::Font font = platform::Font::System;
  platform::Colour colour = 0;
};
TextStyle textStyle(int font, int hAlign, int vMode, int red, int green, int blue);
void drawText(platform::Surface& surface, const TextStyle& style, int x1, int y1, int x2, int y2,
              std::string_view text);

// Where drawText anchors a text of `length` characters in the box (x1, y1),
// (x2, y2) for the given alignment; none for an unknown alignment or mode.
struct TextAnchor {
  int x;
  int y;
};
std::optional<TextAnchor> textAnchor(int x1, int y1, int x2, int y2, int hAlign, int vMode,
                                     int length);

// A Windows colour reference (red in the low byte) as a surface colour.
constexpr platform::Colour colourFromReference(uint32_t reference) {
  return ((reference & 0xFFu) << 16) | (reference & 0xFF00u) | ((reference >> 16) & 0xFFu);
}

}  // namespace zandrix
