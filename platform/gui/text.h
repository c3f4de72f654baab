// Bitmap fonts of our own drawing and text output anchored at a point.
#pragma once

#include <string_view>

#include "platform/gui/surface.h"

namespace platform {

enum class Font {
  System,  // bold, the look of the classic system font: every game text
  Small,   // boxes and dialogs
};

enum class HAlign { Left, Centre, Right };
enum class VAlign { Top, Baseline, Bottom };

struct FontMetrics {
  int height;   // cell height in pixels
  int ascent;   // rows above the baseline
  int averageWidth;
};

FontMetrics metrics(Font font);
int textWidth(Font font, std::string_view text);

// Draws the text so that its left end, centre or right end (HAlign) lies on
// x and its top, baseline or bottom (VAlign) on y. Transparent background;
// characters outside printable ASCII are drawn as '?'.
void drawText(Surface& surface, Font font, int x, int y, HAlign hAlign, VAlign vAlign,
              Colour colour, std::string_view text);

}  // namespace platform
