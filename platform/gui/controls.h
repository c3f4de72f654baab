// Drawing of the classic grey window chrome and dialog controls, shared by
// message boxes and dialogs (not for game/).
#pragma once

#include <string_view>

#include "platform/gui/surface.h"
#include "platform/gui/text.h"

namespace platform::controls {

constexpr Colour Face = LightGrey;
constexpr Colour Highlight = rgb(255, 255, 255);
constexpr Colour Shadow = rgb(128, 128, 128);
constexpr Colour DarkShadow = rgb(0, 0, 0);
constexpr Colour CaptionBlue = rgb(0, 0, 128);
constexpr Colour Window = rgb(255, 255, 255);
constexpr Colour WindowText = rgb(0, 0, 0);

constexpr int FrameWidth = 3;      // two edge lines and a line of face
constexpr int CaptionHeight = 19;  // the blue bar and a line of face below it
constexpr int CheckBoxSize = 13;

// A window: its outer rectangle, with or without a caption bar.
struct Chrome {
  Rect outer;
  bool hasCaption = true;

  static Chrome aroundClient(int left, int top, int clientWidth, int clientHeight,
                             bool hasCaption);
  Rect client() const;
  Rect captionBar() const;
  Rect closeBox() const;
};

void drawChrome(Surface& surface, const Chrome& chrome, std::string_view caption);

// Two-line edges: the outer line's top-left and bottom-right colours, then the inner line's.
void drawEdge(Surface& surface, const Rect& rect, Colour outerTopLeft, Colour outerBottomRight,
              Colour innerTopLeft, Colour innerBottomRight);
void drawOutline(Surface& surface, const Rect& rect, Colour topLeft, Colour bottomRight);
// Every second pixel of the rectangle's outline, starting at its corner.
void drawFocusRect(Surface& surface, const Rect& rect);

// The push button: raised, a black outline when it is the default or has the
// focus, and a dotted rectangle inside when it has the focus.
void drawPushButton(Surface& surface, const Rect& rect, std::string_view text, bool isDefault,
                    bool focused);
void drawCheckBox(Surface& surface, const Rect& rect, std::string_view text, bool checked,
                  bool focused);
void drawGroupBox(Surface& surface, const Rect& rect, std::string_view text);
void drawStaticText(Surface& surface, const Rect& rect, std::string_view text, HAlign align);

// Edit fields: where the text starts and how much of it shows.
Rect editTextArea(const Rect& rect);
void drawEditField(Surface& surface, const Rect& rect, std::string_view visibleText,
                   int caretOffset /* pixels from the text's start, or -1 */);

}  // namespace platform::controls
