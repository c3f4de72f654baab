// Message boxes and dialogs drawn inside the main window.
//
// Mouse buttons act when they go down: the backends report presses (a
// script's click is one), and nothing in the game depends on a release.
// Keys act on key-down; Character events only feed edit fields.
#include "platform/gui/modal.h"

#include <algorithm>
#include <vector>

#include "platform/gui/controls.h"
#include "platform/gui/keys.h"
#include "platform/gui/text.h"
#include "platform/gui/text_internal.h"

namespace platform {

using controls::Chrome;

namespace {

// Pixels, not dialog units. The margin is used round the contents and also between the text and
// the button row.
constexpr int BoxMargin = 12;
constexpr int BoxButtonWidth = 75;
constexpr int BoxButtonHeight = 23;
constexpr int BoxButtonGap = 6;

// Places a window of the given outer size centred over the area, but never
// so far up or left that its caption leaves the area.
int centred(int area, int size) { return std::max(0, (area - size) / 2); }

// The longest start of the line that fits in maxWidth: up to its last blank
// that fits, or as many characters as fit for a word wider than that. At
// least one character, so that every line makes progress.
size_t fittingLength(std::string_view line, int maxWidth) {
  // Stays 0 when not even the first word fits, or when the only blank that fits is the line's
  // first character; both cases go on to the count by characters.
  size_t cut = 0;
  for (size_t blank = line.find(' '); blank != std::string_view::npos;
       blank = line.find(' ', blank + 1)) {
    if (textWidth(Font::Small, line.substr(0, blank)) > maxWidth) break;
    cut = blank;
  }
  if (cut > 0) return cut;
  // The first character is taken without measuring it. A result of 0 would keep wrapLines looping
  // for ever on a width narrower than one character.
  size_t length = 1;
  while (length < line.size() && textWidth(Font::Small, line.substr(0, length + 1)) <= maxWidth) {
    ++length;
  }
  return length;
}

// Breaks the text at its line breaks, and a line wider than maxWidth where it fits.
std::vector<std::string> wrapLines(std::string_view text, int maxWidth) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    const size_t end = text.find('\n', start);
    // With no further line break, npos as the length takes the rest of the text.
    std::string_view line = text.substr(start, end == std::string_view::npos ? end : end - start);
    // Text with CR LF line ends would otherwise keep the CR as a character to measure and draw.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // If only "one two" of "one two three" fits, that part is stored, the blank at the break is
    // dropped and "three" is measured next. Just one blank is dropped, so further blanks stay at
    // the start of the next line.
    while (textWidth(Font::Small, line) > maxWidth) {
      const size_t cut = fittingLength(line, maxWidth);
      lines.emplace_back(line.substr(0, cut));
      line.remove_prefix(cut);
      if (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    }
    // Stored even when empty, so blank lines keep their height in the box, and empty text still
    // yields one line.
    lines.emplace_back(line);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

// Bytes of multi-byte UTF-8 characters fail this test whether char is signed or not, so typing
// adds exactly one byte per caret step.
bool isPrintable(char character) { return character >= 0x20 && character <= 0x7E; }

// Templates are ours, but a slip of a digit must not overflow the layout.
int saneUnits(int units) { return std::clamp(units, -10000, 10000); }

}  // namespace

// ---------------------------------------------------------------- message box

struct MessageBoxView::State {
  std::string text;
  std::string caption;
  BoxButtons buttons = BoxButtons::Ok;
  // Wrapped once by the constructor; draw() relies on these being the lines the box was sized for.
  std::vector<std::string> lines;
  Chrome chrome;
  std::vector<BoxAnswer> answers;  // one per button, left to right
  // Runs parallel to answers: draw() and handle() use one index for both, so they must stay
  // equally long and in the same order.
  std::vector<Rect> buttonRects;
  size_t focus = 0;
  bool done = false;
  BoxAnswer answer = BoxAnswer::Ok;

  // What the close box answers, and what answer() reports before any choice. The Esc key itself
  // does not use it: on a Yes/No box that key does nothing.
  BoxAnswer escapeAnswer() const {
    return buttons == BoxButtons::YesNo ? BoxAnswer::No : BoxAnswer::Ok;
  }
  // Every way of answering ends here. The first answer stands, and one without a button is
  // ignored, so the Y key or press(Yes) leaves an OK box open.
  void choose(BoxAnswer chosen) {
    if (done) return;
    if (std::find(answers.begin(), answers.end(), chosen) == answers.end()) return;
    answer = chosen;
    done = true;
  }
};

// The whole layout is worked out here from the area's size: wrapped lines give the client size,
// that gives the centred frame, and the frame gives the button positions. Nothing is laid out
// again later, so a changed area needs a new view.
MessageBoxView::MessageBoxView(std::string text, std::string caption, BoxButtons buttons,
                               int areaWidth, int areaHeight)
    : state_(std::make_unique<State>()) {
  State& s = *state_;
  s.text = std::move(text);
  s.caption = std::move(caption);
  s.buttons = buttons;
  s.answers = buttons == BoxButtons::YesNo ? std::vector{BoxAnswer::Yes, BoxAnswer::No}
                                           : std::vector{BoxAnswer::Ok};
  s.answer = s.escapeAnswer();
  // Two of the four margins lie inside the box, the other two leave room for the frame and the
  // area's edges. An area 640 wide wraps at 592. The floor of 120 keeps text readable in a tiny
  // area, where the box may then be wider than the area itself.
  s.lines = wrapLines(s.text, std::max(areaWidth - 4 * BoxMargin, 120));

  int textWidthMax = 0;
  for (const std::string& line : s.lines) {
    textWidthMax = std::max(textWidthMax, textWidth(Font::Small, line));
  }
  const int buttonCount = static_cast<int>(s.answers.size());
  const int buttonsWidth = buttonCount * BoxButtonWidth + (buttonCount - 1) * BoxButtonGap;
  // The caption is measured in the bold style drawChrome uses. It starts 3 pixels in and is cut 2
  // before the 16-pixel close box; the last 8 cover the 2 pixels right of that box and leave 6
  // spare, so this width never cuts the caption.
  const int captionWidth = detail::textWidthStyled(Font::Small, true, s.caption) + 3 + 2 + 16 + 8;
  const int textHeight = static_cast<int>(s.lines.size()) * metrics(Font::Small).height;
  // The widest of text, button row and caption decides. Two buttons need 2 * 75 + 6 = 156, so a
  // Yes/No box is at least 180 wide inside.
  const int clientWidth =
      std::max({textWidthMax + 2 * BoxMargin, buttonsWidth + 2 * BoxMargin, captionWidth});
  const int clientHeight = BoxMargin + textHeight + BoxMargin + BoxButtonHeight + BoxMargin;

  // Built at the origin only to learn the outer size, which centring needs. A client 180 wide
  // becomes 186 with its frame, and in an area 640 wide the real one starts at (640 - 186) / 2 =
  // 227.
  const Chrome sized = Chrome::aroundClient(0, 0, clientWidth, clientHeight, true);
  s.chrome = Chrome::aroundClient(centred(areaWidth, sized.outer.width()),
                                  centred(areaHeight, sized.outer.height()), clientWidth,
                                  clientHeight, true);
  const Rect client = s.chrome.client();
  // Centres the row as a whole, gaps included; with 156 pixels of buttons in a client of 180 the
  // first starts 12 in.
  int x = client.left + (client.width() - buttonsWidth) / 2;
  const int y = client.bottom - BoxMargin - BoxButtonHeight;
  for (int i = 0; i < buttonCount; ++i) {
    s.buttonRects.push_back({x, y, x + BoxButtonWidth, y + BoxButtonHeight});
    x += BoxButtonWidth + BoxButtonGap;
  }
}

// Defined here because the unique_ptr can delete a State only where that type is complete.
MessageBoxView::~MessageBoxView() = default;

void MessageBoxView::draw(Surface& target) const {
  const State& s = *state_;
  controls::drawChrome(target, s.chrome, s.caption);
  const Rect client = s.chrome.client();
  int y = client.top + BoxMargin;
  for (const std::string& line : s.lines) {
    drawText(target, Font::Small, client.left + BoxMargin, y, HAlign::Left, VAlign::Top,
             controls::WindowText, line);
    y += metrics(Font::Small).height;
  }
  for (size_t i = 0; i < s.answers.size(); ++i) {
    const char* label = s.answers[i] == BoxAnswer::Ok    ? "OK"
                        : s.answers[i] == BoxAnswer::Yes ? "Yes"
                                                         : "No";
    // No button is passed as the default: the focused one gets the same black outline, and one
    // button has the focus at all times.
    controls::drawPushButton(target, s.buttonRects[i], label, false, i == s.focus);
  }
}

// Acts on key presses and left button presses, and only until an answer is chosen; the box then
// keeps its state for the owner to read through finished() and answer().
void MessageBoxView::handle(const InputEvent& event) {
  State& s = *state_;
  if (s.done) return;
  const size_t count = s.answers.size();
  if (event.kind == InputEvent::Kind::KeyDown) {
    switch (event.key) {
      case vk::Return:
      case vk::Space:
        s.choose(s.answers[s.focus]);
        break;
      case vk::Escape:
        // As the system's box: Esc answers only a box with an OK button; a
        // Yes/No box has no Cancel and waits for an answer.
        if (s.buttons == BoxButtons::Ok) s.choose(BoxAnswer::Ok);
        break;
      case vk::Tab:
      case vk::Right:
      case vk::Down:
        s.focus = (s.focus + 1) % count;
        break;
      case vk::Left:
      case vk::Up:
        // Adds count - 1 instead of subtracting 1, because the index is unsigned and would wrap
        // below zero. From button 0 of 2 this gives (0 + 1) % 2 = 1, the last one.
        s.focus = (s.focus + count - 1) % count;
        break;
      // Virtual-key codes of letters equal their capital ASCII characters, so this matches the key
      // with or without Shift.
      case 'Y':
        s.choose(BoxAnswer::Yes);
        break;
      case 'N':
        s.choose(BoxAnswer::No);
        break;
      default:
        break;
    }
    return;
  }
  if (event.kind == InputEvent::Kind::MouseDown && !event.rightButton) {
    if (s.chrome.closeBox().contains(event.x, event.y)) {
      // Unlike Esc, the close box does answer a Yes/No box, with No.
      s.choose(s.escapeAnswer());
      return;
    }
    for (size_t i = 0; i < count; ++i) {
      if (s.buttonRects[i].contains(event.x, event.y)) {
        // Focus moves first so that a box drawn once more after the click shows the button that
        // was pressed. The loop may run on, since the gaps keep a point from lying in two buttons.
        s.focus = i;
        s.choose(s.answers[i]);
      }
    }
  }
}

bool MessageBoxView::finished() const { return state_->done; }

// Answers without an input event but under the same rules as a click, so finished() may still be
// false afterwards.
void MessageBoxView::press(BoxAnswer answer) { state_->choose(answer); }

// Until the box is answered this is the answer Esc would give.
BoxAnswer MessageBoxView::answer() const { return state_->answer; }

const std::string& MessageBoxView::text() const { return state_->text; }

const std::string& MessageBoxView::caption() const { return state_->caption; }

BoxButtons MessageBoxView::buttons() const { return state_->buttons; }

// --------------------------------------------------------------------- dialog

namespace {

// One control while the dialog is open: the template it came from, its place in pixels, and the
// state that changes as the player works.
struct Control {
  ControlTemplate source;
  Rect rect;  // in the area's pixels
  // The current text; source.text keeps the template's wording when this changes.
  std::string text;
  bool checked = false;
  // Ranges from 0 to text.size(), counted in bytes. Code that shortens the text must bring it back
  // into range, because insert() throws for a position past the end.
  size_t caret = 0;   // edit fields: caret position in characters
  // Must not exceed caret: drawControl subtracts the two as unsigned values. keepCaretVisible
  // restores this after each edit or caret move.
  size_t scroll = 0;  // edit fields: first character shown

  // Decides only where keyboard focus movement may stop. A click goes through focusOn, which gives
  // the focus to a control without a tab stop too.
  bool takesFocus() const {
    const bool focusable = source.kind == ControlKind::CheckBox ||
                           source.kind == ControlKind::EditField ||
                           source.kind == ControlKind::PushButton;
    return focusable && source.tabStop;
  }
};

HAlign toHAlign(TextAlign align) {
  switch (align) {
    case TextAlign::Centre:
      return HAlign::Centre;
    case TextAlign::Right:
      return HAlign::Right;
    case TextAlign::Left:
      break;
  }
  return HAlign::Left;
}

// Moves the first shown character so that the caret stays in the field.
void keepCaretVisible(Control& field) {
  const int visible = controls::editTextArea(field.rect).width();
  // Handles a caret that moved left of the shown part: the field scrolls back until the caret
  // stands at its left end.
  field.scroll = std::min(field.scroll, field.caret);
  // Handles the other side, scrolling one character at a time until the text before the caret is
  // narrower than the field. With characters 6 pixels wide, 93 pixels of room and the caret at 20,
  // scroll goes from 0 to 5, leaving 15 characters or 90 pixels. Equal width still scrolls, which
  // keeps room for the caret.
  while (field.scroll < field.caret &&
         textWidth(Font::Small,
                   std::string_view(field.text).substr(field.scroll, field.caret - field.scroll)) >=
             visible) {
    ++field.scroll;
  }
}

// The character boundary nearest to a click at x.
size_t caretAt(const Control& field, int x) {
  const Rect area = controls::editTextArea(field.rect);
  int pen = area.left;
  // Starts at the first shown character, since that is the one drawn at the area's left edge;
  // counting from 0 would misplace clicks in a scrolled field.
  for (size_t i = field.scroll; i < field.text.size(); ++i) {
    const int advance = textWidth(Font::Small, std::string_view(field.text).substr(i, 1));
    // The left half of a character puts the caret before it, the right half after it. For one 8
    // pixels wide starting at x 10, a click at 13 lands before and one at 14 after.
    if (x < pen + advance / 2) return i;
    pen += advance;
  }
  return field.text.size();
}

}  // namespace

struct DialogView::State {
  DialogTemplate source;
  // Not owned. The constructor stores the address of the caller's object, which must outlive the
  // view.
  DialogProcedure* procedure = nullptr;
  Chrome chrome;
  // Filled by the constructor and not resized afterwards, so the focus index and the Control
  // pointers handed out by the find functions stay valid.
  std::vector<Control> controls;
  int focus = -1;  // index into controls, or -1
  bool done = false;
  int result = 0;

  // Matches the kind as well as the id, so a label sharing its id with a button is not mistaken
  // for it. With duplicates of both, the first in template order wins.
  Control* find(int id, ControlKind kind) {
    for (Control& control : controls) {
      if (control.source.id == id && control.source.kind == kind) return &control;
    }
    return nullptr;
  }
  Control* findAny(int id) {
    for (Control& control : controls) {
      if (control.source.id == id) return &control;
    }
    return nullptr;
  }
  const Control* findAny(int id) const { return const_cast<State*>(this)->findAny(id); }
  Control* focused() { return focus >= 0 ? &controls[static_cast<size_t>(focus)] : nullptr; }

  // Steps round the controls, at most once, to the next one that takes the focus; if none does,
  // the focus stays as it was. An empty dialog never enters the loop, so there is no division by
  // zero.
  void moveFocus(int direction) {
    const int count = static_cast<int>(controls.size());
    for (int step = 1; step <= count; ++step) {
      // Without a focus, counting starts just outside the list: at -1 going forward, so control 0
      // is tried first, and at 0 going backward, so the last one is. Adding count * (step + 1)
      // keeps the sum from going negative before the remainder: with 4 controls, going back from 0
      // gives (0 - 1 + 8) % 4 = 3.
      const int index = ((focus < 0 ? (direction > 0 ? -1 : 0) : focus) + direction * step +
                         count * (step + 1)) %
                        count;
      if (controls[static_cast<size_t>(index)].takesFocus()) {
        focus = index;
        return;
      }
    }
  }
  // The index comes from pointer subtraction, so the argument must be an element of controls
  // itself, not a copy.
  void focusOn(Control& control) { focus = static_cast<int>(&control - controls.data()); }
};

// Turns the template's dialog units into pixel rectangles centred in the area, once. The procedure
// is only stored here; its onInit runs when start() is called, after every control exists.
DialogView::DialogView(const DialogTemplate& dialog, DialogProcedure& procedure, int areaWidth,
                       int areaHeight)
    : state_(std::make_unique<State>()) {
  State& s = *state_;
  // The view works from its own copy, so draw() can read the caption from it for as long as the
  // dialog lives.
  s.source = dialog;
  s.procedure = &procedure;
  // A negative size in the template becomes an empty client area instead of a frame turned inside
  // out.
  const int clientWidth = std::max(0, dialogUnitsToPixelsX(saneUnits(dialog.width)));
  const int clientHeight = std::max(0, dialogUnitsToPixelsY(saneUnits(dialog.height)));
  const Chrome sized = Chrome::aroundClient(0, 0, clientWidth, clientHeight, dialog.hasCaption);
  s.chrome = Chrome::aroundClient(centred(areaWidth, sized.outer.width()),
                                  centred(areaHeight, sized.outer.height()), clientWidth,
                                  clientHeight, dialog.hasCaption);
  const Rect client = s.chrome.client();
  for (const ControlTemplate& source : s.source.controls) {
    Control control;
    control.source = source;
    const int x = client.left + dialogUnitsToPixelsX(saneUnits(source.x));
    const int y = client.top + dialogUnitsToPixelsY(saneUnits(source.y));
    // Width and height are converted on their own and then added, so controls of equal size in
    // units come out equal in pixels wherever they stand.
    control.rect = {x, y, x + dialogUnitsToPixelsX(saneUnits(source.width)),
                    y + dialogUnitsToPixelsY(saneUnits(source.height))};
    // Holds a template's initial text to the limit that typing and setText also keep.
    control.text = source.kind == ControlKind::EditField
                       ? source.text.substr(0, std::min(source.text.size(), EditFieldLimit))
                       : source.text;
    s.controls.push_back(std::move(control));
  }
  // From no focus at all this picks the first control in template order that accepts it, or leaves
  // -1 when none does.
  s.moveFocus(1);
}

DialogView::~DialogView() = default;

// Call it once the view is built: onInit receives the view and can already set texts and check
// marks by id.
void DialogView::start() { state_->procedure->onInit(*this); }

namespace {

void drawControl(Surface& target, const Control& control, bool focused, bool showDefault) {
  switch (control.source.kind) {
    case ControlKind::CheckBox:
      controls::drawCheckBox(target, control.rect, control.text, control.checked, focused);
      break;
    case ControlKind::PushButton:
      controls::drawPushButton(target, control.rect, control.text, showDefault, focused);
      break;
    case ControlKind::EditField: {
      // The rest of the text from the first shown character is passed on, however long;
      // drawEditField clips it to the field.
      const std::string_view shown = std::string_view(control.text).substr(control.scroll);
      // The caret's distance is measured from the first shown character, not from the start of the
      // text. An unfocused field passes -1 and so shows no caret.
      const int caret =
          focused ? textWidth(Font::Small, shown.substr(0, control.caret - control.scroll)) : -1;
      controls::drawEditField(target, control.rect, shown, caret);
      break;
    }
    case ControlKind::GroupBox:
      controls::drawGroupBox(target, control.rect, control.text);
      break;
    case ControlKind::StaticText:
      controls::drawStaticText(target, control.rect, control.text, toHAlign(control.source.align));
      break;
    case ControlKind::Picture:
      // A picture control takes the size of its bitmap, whatever the template says.
      if (control.source.picture != nullptr) {
        const Bitmap& picture = *control.source.picture;
        target.copyBitmap(picture, control.rect.left, control.rect.top, picture.width,
                          picture.height);
      }
      break;
  }
}

}  // namespace

void DialogView::draw(Surface& target) const {
  const State& s = *state_;
  controls::drawChrome(target, s.chrome, s.source.caption);
  // A focused push button shows as the default one; otherwise the template's default does.
  const bool buttonFocused =
      s.focus >= 0 && s.controls[static_cast<size_t>(s.focus)].source.kind == ControlKind::PushButton;
  // Template order is also painting order, so where controls overlap the later one lies on top.
  for (size_t i = 0; i < s.controls.size(); ++i) {
    const Control& control = s.controls[i];
    const bool focused = static_cast<int>(i) == s.focus;
    drawControl(target, control, focused, !buttonFocused && control.source.defaultButton);
  }
}

namespace {

void insertCharacter(Control& field, char character) {
  // A full field swallows further characters without replacing any.
  if (!isPrintable(character) || field.text.size() >= EditFieldLimit) return;
  field.text.insert(field.caret, 1, character);
  ++field.caret;
  keepCaretVisible(field);
}

// Editing keys of a focused edit field; false for keys it does not take.
bool editKey(Control& field, uint32_t key) {
  // Returns true for its keys even when nothing changes. Left at the start of the text is
  // therefore still used up and does not move the focus to another control.
  switch (key) {
    case vk::Back:
      // The decrement comes first, so the character left of the caret is erased and the caret ends
      // up where it stood.
      if (field.caret > 0) field.text.erase(--field.caret, 1);
      break;
    case vk::Delete:
      if (field.caret < field.text.size()) field.text.erase(field.caret, 1);
      break;
    case vk::Left:
      if (field.caret > 0) --field.caret;
      break;
    case vk::Right:
      if (field.caret < field.text.size()) ++field.caret;
      break;
    case vk::Home:
      field.caret = 0;
      break;
    case vk::End:
      field.caret = field.text.size();
      break;
    default:
      return false;
  }
  keepCaretVisible(field);
  return true;
}

}  // namespace

// Mouse presses and characters are finished inside the switch; only key presses go on below it.
// Once end() has been called every event is ignored.
void DialogView::handle(const InputEvent& event) {
  State& s = *state_;
  if (s.done) return;
  Control* focused = s.focused();
  switch (event.kind) {
    case InputEvent::Kind::Character:
      if (focused != nullptr && focused->source.kind == ControlKind::EditField) {
        insertCharacter(*focused, event.character);
      }
      return;
    case InputEvent::Kind::KeyDown:
      break;
    case InputEvent::Kind::MouseDown:
      if (!event.rightButton) {
        // Tested before the controls, so a control reaching over the caption cannot take the click
        // that closes the dialog.
        if (s.chrome.closeBox().contains(event.x, event.y)) {
          cancel();
          return;
        }
        // The first control under the pointer that can be clicked takes the press. Group boxes,
        // static text and pictures let the search go on, so a button listed after the group box
        // that surrounds it is still reached.
        for (Control& control : s.controls) {
          if (!control.rect.contains(event.x, event.y)) continue;
          switch (control.source.kind) {
            case ControlKind::CheckBox:
              clickCheckBox(control.source.id);
              return;
            case ControlKind::PushButton:
              pressButton(control.source.id);
              return;
            case ControlKind::EditField:
              s.focusOn(control);
              // The click is translated with the scroll position the player saw; only then may the
              // field scroll.
              control.caret = caretAt(control, event.x);
              keepCaretVisible(control);
              return;
            default:
              break;
          }
        }
      }
      return;
    default:
      return;
  }

  // An edit field has first choice of the key: Left and Right move its caret, while Tab, Up, Down,
  // Esc and Return still reach the dialog. Space does nothing further down for an edit field and
  // enters its text as a Character event.
  if (focused != nullptr && focused->source.kind == ControlKind::EditField &&
      editKey(*focused, event.key)) {
    return;
  }
  switch (event.key) {
    case vk::Tab:
    case vk::Down:
    case vk::Right:
      s.moveFocus(1);
      break;
    case vk::Up:
    case vk::Left:
      s.moveFocus(-1);
      break;
    case vk::Escape:
      cancel();
      break;
    case vk::Space:
      if (focused == nullptr) break;
      // Goes by id through the same method as a mouse click, so the procedure sees no difference
      // between the two.
      if (focused->source.kind == ControlKind::CheckBox) clickCheckBox(focused->source.id);
      if (focused->source.kind == ControlKind::PushButton) pressButton(focused->source.id);
      break;
    case vk::Return:
      // As the dialog manager does: the focused push button, else the
      // default button, else the OK command, which a procedure may ignore.
      if (focused != nullptr && focused->source.kind == ControlKind::PushButton) {
        pressButton(focused->source.id);
        break;
      }
      for (const Control& control : s.controls) {
        if (control.source.kind == ControlKind::PushButton && control.source.defaultButton) {
          pressButton(control.source.id);
          return;
        }
      }
      // Sent even when the dialog has no button with this id.
      s.procedure->onCommand(*this, IdOk);
      break;
    default:
      break;
  }
}

bool DialogView::finished() const { return state_->done; }

int DialogView::result() const { return state_->result; }

// An unknown id, or one whose first control is not a check box, counts as unchecked.
bool DialogView::isChecked(int id) const {
  const Control* control = state_->findAny(id);
  return control != nullptr && control->source.kind == ControlKind::CheckBox && control->checked;
}

// Does not call the procedure, unlike clickCheckBox, so a procedure can use it inside onCommand
// without being called again.
void DialogView::setChecked(int id, bool checked) {
  if (Control* control = state_->find(id, ControlKind::CheckBox)) control->checked = checked;
}

std::string DialogView::text(int id, size_t maxChars) const {
  const Control* control = state_->findAny(id);
  if (control == nullptr) return {};
  // Returns a copy cut to maxChars bytes, which later typing does not change.
  return control->text.substr(0, std::min(maxChars, control->text.size()));
}

// Edit fields keep to their limit here too, so that a field never holds more
// than a reader of EditFieldLimit characters expects.
void DialogView::setText(int id, std::string_view text) {
  Control* control = state_->findAny(id);
  if (control == nullptr) return;
  if (control->source.kind == ControlKind::EditField) {
    control->text = std::string(text.substr(0, std::min(text.size(), EditFieldLimit)));
    // The old caret and scroll could lie past the end of a shorter new text, so both return to the
    // start.
    control->caret = 0;
    control->scroll = 0;
    return;
  }
  control->text = std::string(text);
}

// Only records the result and stops further input; the view stays readable. A second call replaces
// the result.
void DialogView::end(int result) {
  state_->done = true;
  state_->result = result;
}

bool DialogView::clickCheckBox(int id) {
  State& s = *state_;
  Control* box = s.find(id, ControlKind::CheckBox);
  if (box == nullptr || s.done) return false;
  s.focusOn(*box);
  // Flipped before the procedure is told, so that isChecked(id) inside onCommand already gives the
  // new state.
  box->checked = !box->checked;
  s.procedure->onCommand(*this, id);
  return true;
}

// Replaces the whole text as if typed, leaving the caret at the end. Unprintable characters and
// those beyond the limit are dropped, yet the result is still true; false means no such field or a
// finished dialog.
bool DialogView::typeText(int id, std::string_view text) {
  State& s = *state_;
  Control* field = s.find(id, ControlKind::EditField);
  if (field == nullptr || s.done) return false;
  s.focusOn(*field);
  field->text.clear();
  field->caret = 0;
  field->scroll = 0;
  for (char character : text) insertCharacter(*field, character);
  return true;
}

bool DialogView::pressButton(int id) {
  State& s = *state_;
  Control* button = s.find(id, ControlKind::PushButton);
  if (button == nullptr || s.done) return false;
  s.focusOn(*button);
  // The button has no effect of its own: the dialog stays open unless the procedure calls end().
  s.procedure->onCommand(*this, id);
  return true;
}

// Shared by Esc and the close box. It is a request, and the procedure decides whether the dialog
// ends.
void DialogView::cancel() {
  if (state_->done) return;
  state_->procedure->onCommand(*this, IdCancel);
}

// This and the three sizes below describe the outer rectangle, frame and caption included, in the
// area's pixels.
int DialogView::left() const { return state_->chrome.outer.left; }

int DialogView::top() const { return state_->chrome.outer.top; }

int DialogView::pixelWidth() const { return state_->chrome.outer.width(); }

int DialogView::pixelHeight() const { return state_->chrome.outer.height(); }

}  // namespace platform
