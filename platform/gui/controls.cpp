/*
 * Paints window frames and dialog controls onto the surface it is given, keeping nothing between
 * calls. Everything is built from filled rectangles, single pixels and clipped text, and later
 * strokes cover earlier ones, so the order within a function matters. Rectangles exclude their
 * right and bottom coordinates. The frame's parts are all derived from its outer rectangle and
 * caption flag, so drawing and click testing share one geometry. An edge is two nested outlines,
 * and exchanging light and dark colours turns a raised control into a sunken one.
 */
#include "platform/gui/controls.h"

#include "platform/gui/text_internal.h"

namespace platform::controls {

namespace {

void horizontal(Surface& surface, int left, int right, int y, Colour colour) {
  surface.fillRect(left, y, right, y + 1, colour);
}

void vertical(Surface& surface, int x, int top, int bottom, Colour colour) {
  surface.fillRect(x, top, x + 1, bottom, colour);
}

// Spare height is halved and rounded down: 18 pixels around a font 13 high would put the text 2
// below the top.
int textTopCentred(const Rect& rect) {
  return rect.top + (rect.height() - metrics(Font::Small).height) / 2;
}

// The close box's cross, eight by seven pixels.
constexpr const char* CloseCross[] = {"##....##", ".##..##.", "..####..", "...##...",
                                      "..####..", ".##..##.", "##....##"};

// The check mark, seven by seven pixels.
constexpr const char* CheckMark[] = {"......#", ".....##", "#...###", "##.###.",
                                     "#####..", ".###...", "..#...."};

template <size_t Rows>
void drawPattern(Surface& surface, int x, int y, const char* const (&rows)[Rows], Colour colour) {
  for (size_t row = 0; row < Rows; ++row) {
    for (int column = 0; rows[row][column] != '\0'; ++column) {
      if (rows[row][column] == '#') surface.setPixel(x + column, y + static_cast<int>(row), colour);
    }
  }
}

}  // namespace

// Inverse of client(): a 200 by 100 client with a caption at (0, 0) gives an outer size of 206 by
// 125, and client() takes the same 3-pixel frame and 19-pixel caption off again.
Chrome Chrome::aroundClient(int left, int top, int clientWidth, int clientHeight,
                            bool hasCaption) {
  const int height = clientHeight + 2 * FrameWidth + (hasCaption ? CaptionHeight : 0);
  return {{left, top, left + clientWidth + 2 * FrameWidth, top + height}, hasCaption};
}

Rect Chrome::client() const {
  Rect inside = outer.inset(FrameWidth);
  if (hasCaption) inside.top += CaptionHeight;
  return inside;
}

Rect Chrome::captionBar() const {
  const Rect inside = outer.inset(FrameWidth);
  // One row less than CaptionHeight, which leaves the line of face under the bar.
  return {inside.left, inside.top, inside.right, inside.top + CaptionHeight - 1};
}

// A 16 by 14 box, 2 pixels clear of the bar's top, right and bottom. Without a caption the default
// Rect comes back, as captionBar() itself does not check the flag.
Rect Chrome::closeBox() const {
  if (!hasCaption) return {};
  const Rect bar = captionBar();
  return {bar.right - 2 - 16, bar.top + 2, bar.right - 2, bar.top + 2 + 14};
}

// The top and left lines stop one pixel short, so the top-right and bottom-left corners take the
// bottomRight colour. For a 10 by 5 rectangle at the origin the top line covers x 0 to 8 and the
// right line owns x 9.
void drawOutline(Surface& surface, const Rect& rect, Colour topLeft, Colour bottomRight) {
  if (rect.width() <= 0 || rect.height() <= 0) return;
  horizontal(surface, rect.left, rect.right - 1, rect.top, topLeft);
  vertical(surface, rect.left, rect.top, rect.bottom - 1, topLeft);
  horizontal(surface, rect.left, rect.right, rect.bottom - 1, bottomRight);
  vertical(surface, rect.right - 1, rect.top, rect.bottom, bottomRight);
}

void drawEdge(Surface& surface, const Rect& rect, Colour outerTopLeft, Colour outerBottomRight,
              Colour innerTopLeft, Colour innerBottomRight) {
  drawOutline(surface, rect, outerTopLeft, outerBottomRight);
  drawOutline(surface, rect.inset(1), innerTopLeft, innerBottomRight);
}

void drawFocusRect(Surface& surface, const Rect& rect) {
  // Walking the outline clockwise and setting every second pixel keeps the
  // dots evenly spaced round the corners.
  int step = 0;
  // The counter runs on across all four sides; restarting it for each side could put two dots or
  // two gaps together at a corner.
  auto dot = [&](int x, int y) {
    if (step++ % 2 == 0) surface.setPixel(x, y, WindowText);
  };
  if (rect.width() <= 0 || rect.height() <= 0) return;
  for (int x = rect.left; x < rect.right - 1; ++x) dot(x, rect.top);
  for (int y = rect.top; y < rect.bottom - 1; ++y) dot(rect.right - 1, y);
  for (int x = rect.right - 1; x > rect.left; --x) dot(x, rect.bottom - 1);
  for (int y = rect.bottom - 1; y > rect.top; --y) dot(rect.left, y);
}

void drawChrome(Surface& surface, const Chrome& chrome, std::string_view caption) {
  const Rect& outer = chrome.outer;
  surface.fillRect(outer.left, outer.top, outer.right, outer.bottom, Face);
  drawEdge(surface, outer, Face, DarkShadow, Highlight, Shadow);
  if (!chrome.hasCaption) return;
  const Rect bar = chrome.captionBar();
  surface.fillRect(bar.left, bar.top, bar.right, bar.bottom, CaptionBlue);
  const Rect close = chrome.closeBox();
  // A long caption is cut 2 pixels before the close box.
  const Rect textClip{bar.left, bar.top, close.left - 2, bar.bottom};
  detail::drawTextStyled(surface, Font::Small, true, bar.left + 3, textTopCentred(bar),
                         HAlign::Left, VAlign::Top, Highlight, caption, textClip);
  surface.fillRect(close.left, close.top, close.right, close.bottom, Face);
  drawEdge(surface, close, Highlight, DarkShadow, Face, Shadow);
  drawPattern(surface, close.left + 4, close.top + 3, CloseCross, WindowText);
}

void drawPushButton(Surface& surface, const Rect& rect, std::string_view text, bool isDefault,
                    bool focused) {
  surface.fillRect(rect.left, rect.top, rect.right, rect.bottom, Face);
  Rect body = rect;
  // The extra outline is taken from inside rect, so gaining the focus shrinks the raised body by a
  // pixel on each side but never changes the button's outer size.
  if (isDefault || focused) {
    drawOutline(surface, rect, DarkShadow, DarkShadow);
    body = rect.inset(1);
  }
  drawEdge(surface, body, Highlight, DarkShadow, Face, Shadow);
  const Rect inside = body.inset(2);
  detail::drawTextStyled(surface, Font::Small, false, inside.left + inside.width() / 2,
                         textTopCentred(inside), HAlign::Centre, VAlign::Top, WindowText, text,
                         inside);
  if (focused) drawFocusRect(surface, rect.inset(4));
}

void drawCheckBox(Surface& surface, const Rect& rect, std::string_view text, bool checked,
                  bool focused) {
  const int boxTop = rect.top + (rect.height() - CheckBoxSize) / 2;
  const Rect box{rect.left, boxTop, rect.left + CheckBoxSize, boxTop + CheckBoxSize};
  surface.fillRect(box.left, box.top, box.right, box.bottom, Window);
  drawEdge(surface, box, Shadow, Highlight, DarkShadow, Face);
  // The 2-pixel edge and one clear pixel make the offset of 3: 3 + 7 + 3 fills the 13-pixel box.
  if (checked) drawPattern(surface, box.left + 3, box.top + 3, CheckMark, WindowText);

  const int textLeft = box.right + 4;
  const int textTop = textTopCentred(rect);
  detail::drawTextStyled(surface, Font::Small, false, textLeft, textTop, HAlign::Left,
                         VAlign::Top, WindowText, text, rect);
  if (focused) {
    const int width = textWidth(Font::Small, text);
    drawFocusRect(surface, {textLeft - 2, textTop, textLeft + width + 1,
                            textTop + metrics(Font::Small).height});
  }
}

void drawGroupBox(Surface& surface, const Rect& rect, std::string_view text) {
  const int lineTop = rect.top + metrics(Font::Small).height / 2;
  const Rect frame{rect.left, lineTop, rect.right, rect.bottom};
  drawOutline(surface, {frame.left, frame.top, frame.right - 1, frame.bottom - 1}, Shadow, Shadow);
  // Shifted one pixel right and down from the grey outline, which makes the pair look like an
  // engraved groove.
  drawOutline(surface, {frame.left + 1, frame.top + 1, frame.right, frame.bottom}, Highlight,
              Highlight);
  // The inner shadow lines that the white outline covered at the far edges.
  horizontal(surface, frame.left + 1, frame.right - 2, frame.bottom - 2, Shadow);
  vertical(surface, frame.right - 2, frame.top + 1, frame.bottom - 1, Shadow);
  if (text.empty()) return;
  const int textLeft = rect.left + 8;
  const int width = textWidth(Font::Small, text);
  // Opens a gap two rows high, one for each line of the groove, before the title is drawn. A title
  // 40 pixels wide clears from 6 to 49 pixels right of the frame's left side.
  surface.fillRect(textLeft - 2, lineTop, textLeft + width + 1, lineTop + 2, Face);
  detail::drawTextStyled(surface, Font::Small, false, textLeft, rect.top, HAlign::Left,
                         VAlign::Top, WindowText, text, rect);
}

void drawStaticText(Surface& surface, const Rect& rect, std::string_view text, HAlign align) {
  // The x passed on is an anchor whose meaning follows the alignment: left edge, middle or right
  // edge of the text.
  int x = rect.left;
  if (align == HAlign::Centre) x = rect.left + rect.width() / 2;
  if (align == HAlign::Right) x = rect.right;
  detail::drawTextStyled(surface, Font::Small, false, x, rect.top, align, VAlign::Top, WindowText,
                         text, rect);
}

// Dialog code scrolls and places clicks by this same area, so a change here moves all three
// together. A field 100 pixels wide leaves 93 for text: 2 for each edge, 2 at the left and 1 at
// the right.
Rect editTextArea(const Rect& rect) {
  const Rect inside = rect.inset(2);
  return {inside.left + 2, inside.top, inside.right - 1, inside.bottom};
}

void drawEditField(Surface& surface, const Rect& rect, std::string_view visibleText,
                   int caretOffset) {
  surface.fillRect(rect.left, rect.top, rect.right, rect.bottom, Window);
  drawEdge(surface, rect, Shadow, Highlight, DarkShadow, Face);
  const Rect area = editTextArea(rect);
  const int textTop = textTopCentred(rect.inset(2));
  detail::drawTextStyled(surface, Font::Small, false, area.left, textTop, HAlign::Left,
                         VAlign::Top, WindowText, visibleText, area);
  if (caretOffset >= 0) {
    // The caret stands in the spacing column just before the next character.
    const int x = area.left + caretOffset - 1;
    // Keeps the caret off the two edge lines at the right. Offset 0 needs no such check, since it
    // falls in the margin left of the text.
    if (x < rect.right - 2) {
      surface.fillRect(x, textTop, x + 1, textTop + metrics(Font::Small).height, WindowText);
    }
  }
}

}  // namespace platform::controls
