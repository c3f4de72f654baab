/*
 * Parses textual glyph designs into bitmap fonts and uses them to measure and draw strings. The
 * first call to bitmapFont runs parseFont on both designs and keeps the results in statics, which
 * metrics, measuring and drawing then share. Measuring and drawing both move by advance, so a
 * measured width equals the distance the pen travels. The public functions call the styled ones in
 * detail with bold off.
 */
#include "platform/gui/text.h"

#include <algorithm>
#include <climits>
#include <string>

#include "platform/gui/text_internal.h"

namespace platform {

namespace detail {

namespace {

std::string_view nextLine(std::string_view& rest) {
  const size_t end = rest.find('\n');
  std::string_view line = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
  return line;
}

// Bit 0 is the leftmost column, so a left shift thickens each stroke to the right: 101 becomes
// 1111 and width 3 becomes 4. A glyph with no width stays as it is.
void finishGlyph(Glyph& glyph, bool embolden) {
  if (!embolden || glyph.width == 0) return;
  for (uint32_t& row : glyph.rows) row |= row << 1;
  ++glyph.width;
}

// The "Windows way" of an average character width: the width of the 52
// letters plus half a character per letter, over 52. Dialog units rest on it.
int alphabetAverage(const BitmapFont& font) {
  int total = 0;
  for (char c = 'A'; c <= 'Z'; ++c) total += glyphFor(font, c).width + font.spacing;
  for (char c = 'a'; c <= 'z'; ++c) total += glyphFor(font, c).width + font.spacing;
  // Adding 26, half of 52, rounds to the nearest pixel: a total of 338 gives 364 / 52 = 7, where
  // plain division gives 6.
  return (total + 26) / 52;
}

}  // namespace

BitmapFont parseFont(std::string_view design, FontMetrics metrics, int designTop, bool embolden) {
  BitmapFont font;
  font.metrics = metrics;
  int expected = 0;
  Glyph* glyph = nullptr;
  int row = 0;
  std::string_view rest = design;
  while (!rest.empty()) {
    const std::string_view line = nextLine(rest);
    if (line.empty()) continue;
    if (line[0] == ':') {
      if (glyph != nullptr) finishGlyph(*glyph, embolden);
      const char character = line.size() > 1 ? line[1] : ' ';
      // expected is both the count of accepted headers and the index of the next glyph. A header
      // out of order does not advance it, so rows are ignored until the awaited character turns
      // up.
      if (expected >= GlyphCount || character != FirstGlyph + expected) {
        font.wellFormed = false;
        glyph = nullptr;
        continue;
      }
      glyph = &font.glyphs[static_cast<size_t>(expected++)];
      row = line.size() > 3 ? std::stoi(std::string(line.substr(3))) : 0;
      continue;
    }
    if (glyph == nullptr) continue;
    // Under ":A 3" with designTop 2, the first row lands in cell row 5. At most 31 columns are
    // taken, so the shift in finishGlyph still fits in 32 bits.
    const int cellRow = designTop + row++;
    if (cellRow < 0 || cellRow >= metrics.height || line.size() > 31) {
      font.wellFormed = false;
      continue;
    }
    glyph->width = std::max(glyph->width, static_cast<int>(line.size()));
    for (size_t column = 0; column < line.size(); ++column) {
      if (line[column] == '#') glyph->rows[static_cast<size_t>(cellRow)] |= 1u << column;
    }
  }
  // A glyph is finished when the next header arrives; the last one has no header after it.
  if (glyph != nullptr) finishGlyph(*glyph, embolden);
  if (expected != GlyphCount) font.wellFormed = false;
  font.metrics.averageWidth = alphabetAverage(font);
  return font;
}

const BitmapFont& bitmapFont(Font font) {
  // Small: the 8-point dialog face, 13-pixel cell, 11 rows above the baseline.
  static const BitmapFont small = parseFont(smallFontDesign(), {13, 11, 0}, 2, false);
  // System: the bold screen face, 16-pixel cell, 13 rows above the baseline.
  static const BitmapFont system = parseFont(systemFontDesign(), {16, 13, 0}, 2, true);
  return font == Font::Small ? small : system;
}

// Bytes above 0x7E fail the range test whether char is signed or not, so a two-byte UTF-8
// character draws two question marks.
const Glyph& glyphFor(const BitmapFont& font, char character) {
  const bool printable = character >= FirstGlyph && character <= LastGlyph;
  return font.glyphs[static_cast<size_t>((printable ? character : '?') - FirstGlyph)];
}

namespace {

int64_t advance(const BitmapFont& font, const Glyph& glyph, bool bold) {
  return glyph.width + font.spacing + (bold ? 1 : 0);
}

int64_t wideTextWidth(const BitmapFont& font, bool bold, std::string_view text) {
  int64_t width = 0;
  for (char character : text) width += advance(font, glyphFor(font, character), bold);
  return width;
}

}  // namespace

int textWidthStyled(Font font, bool bold, std::string_view text) {
  return static_cast<int>(std::min<int64_t>(wideTextWidth(bitmapFont(font), bold, text), INT_MAX));
}

void drawTextStyled(Surface& surface, Font font, bool bold, int x, int y, HAlign hAlign,
                    VAlign vAlign, Colour colour, std::string_view text, const Rect& clip) {
  const BitmapFont& face = bitmapFont(font);
  // Positions are kept in 64 bits, so anchors near the limits of int do not overflow when the
  // width or height is taken off.
  const int64_t width = wideTextWidth(face, bold, text);
  int64_t left = x;
  if (hAlign == HAlign::Centre) left -= width / 2;
  if (hAlign == HAlign::Right) left -= width;
  int64_t top = y;
  if (vAlign == VAlign::Baseline) top -= face.metrics.ascent;
  if (vAlign == VAlign::Bottom) top -= face.metrics.height;

  // Every pixel that passes these bounds lies on the surface, so the later casts to int lose
  // nothing.
  const int64_t clipLeft = std::max(0, clip.left);
  const int64_t clipTop = std::max(0, clip.top);
  const int64_t clipRight = std::min(surface.width(), clip.right);
  const int64_t clipBottom = std::min(surface.height(), clip.bottom);
  if (clipLeft >= clipRight || clipTop >= clipBottom) return;
  if (top >= clipBottom || top + face.metrics.height <= clipTop) return;

  int64_t penX = left;
  for (char character : text) {
    // The pen only moves right, so nothing further can be visible.
    if (penX >= clipRight) break;
    const Glyph& glyph = glyphFor(face, character);
    const int64_t step = advance(face, glyph, bold);
    // A glyph wholly left of the clip is skipped, but the pen still moves past it.
    if (penX + step > clipLeft) {
      for (int row = 0; row < face.metrics.height; ++row) {
        const int64_t py = top + row;
        if (py < clipTop || py >= clipBottom) continue;
        uint32_t ink = glyph.rows[static_cast<size_t>(row)];
        if (bold) ink |= ink << 1;
        for (int column = 0; ink != 0; ++column, ink >>= 1) {
          const int64_t px = penX + column;
          if ((ink & 1u) != 0 && px >= clipLeft && px < clipRight) {
            surface.setPixel(static_cast<int>(px), static_cast<int>(py), colour);
          }
        }
      }
    }
    penX += step;
  }
}

}  // namespace detail

FontMetrics metrics(Font font) { return detail::bitmapFont(font).metrics; }

int textWidth(Font font, std::string_view text) { return detail::textWidthStyled(font, false, text); }

void drawText(Surface& surface, Font font, int x, int y, HAlign hAlign, VAlign vAlign,
              Colour colour, std::string_view text) {
  detail::drawTextStyled(surface, font, false, x, y, hAlign, vAlign, colour, text,
                         {0, 0, surface.width(), surface.height()});
}

}  // namespace platform
