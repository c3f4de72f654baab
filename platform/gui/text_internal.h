// Pieces of the text engine shared with the layer's own views (not for game/).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/gui/text.h"

namespace platform::detail {

constexpr char FirstGlyph = 0x20;
constexpr char LastGlyph = 0x7E;
constexpr int GlyphCount = LastGlyph - FirstGlyph + 1;
constexpr int MaxCellHeight = 16;

// One character: its ink, one bit per column (bit 0 = leftmost), one row per
// cell row from the cell's top; width is the inked width without spacing.
struct Glyph {
  int width = 0;
  std::array<uint32_t, MaxCellHeight> rows{};
};

struct BitmapFont {
  FontMetrics metrics{};
  int spacing = 1;  // blank columns after every glyph
  std::array<Glyph, GlyphCount> glyphs{};
  bool wellFormed = true;  // every character of the design was found, in order
};

const BitmapFont& bitmapFont(Font font);

// The glyph drawn for a character: '?' stands for anything outside printable ASCII.
const Glyph& glyphFor(const BitmapFont& font, char character);

// Glyph designs: for each character in order from ' ' to '~' a header line
// ":C" or ":C N" (the character, and the design row of its first line when
// that is not 0), then rows of '.' and '#'. Rows left out are blank.
std::string_view smallFontDesign();
std::string_view systemFontDesign();

BitmapFont parseFont(std::string_view design, FontMetrics metrics, int designTop, bool embolden);

// Text drawn as drawText draws it, with an optional synthetic bold (each
// stroke doubled one pixel to the right) and only inside the clip rectangle.
void drawTextStyled(Surface& surface, Font font, bool bold, int x, int y, HAlign hAlign,
                    VAlign vAlign, Colour colour, std::string_view text, const Rect& clip);
int textWidthStyled(Font font, bool bold, std::string_view text);

}  // namespace platform::detail
