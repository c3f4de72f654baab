/*
 * Turns a DialogTemplate into the binary dialog template that Windows reads from memory.
 * buildDialogTemplate writes the header and then the controls through one TemplateWriter, so the
 * order of the calls is the layout, and the only padding between fields is what alignToDword adds.
 * The bytes leave as 32-bit words, which keeps their storage aligned.
 */
#include "platform/win32/dialog_template.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

#include "platform/files/windows/wide.h"

namespace platform::win32 {

namespace {

constexpr WORD ButtonClass = 0x0080;
constexpr WORD EditClass = 0x0081;
constexpr WORD StaticClass = 0x0082;
// The classic dialog font, whose base units the layer's own dialogs imitate.
constexpr WORD FontPoints = 8;
constexpr const wchar_t* FontName = L"MS Sans Serif";

class TemplateWriter {
 public:
  // Low byte first, as Windows reads it: 0x0081 becomes the bytes 81 00.
  void word(WORD value) {
    bytes_.push_back(static_cast<uint8_t>(value));
    bytes_.push_back(static_cast<uint8_t>(value >> 8));
  }
  void dword(DWORD value) {
    word(static_cast<WORD>(value));
    word(static_cast<WORD>(value >> 16));
  }
  // The fields are signed 16-bit: 40000 is held at 32767 instead of wrapping round to -25536.
  void coordinate(int value) { word(static_cast<WORD>(static_cast<int16_t>(std::clamp(value, -32768, 32767)))); }
  void text(const std::wstring& value) {
    for (wchar_t c : value) word(static_cast<WORD>(c));
    word(0);
  }
  void alignToDword() {
    while (bytes_.size() % 4 != 0) bytes_.push_back(0);
  }
  std::vector<uint32_t> words() const {
    // Rounds up to whole words, the rest being zero: 10 bytes give 3 words.
    std::vector<uint32_t> out((bytes_.size() + 3) / 4, 0);
    std::memcpy(out.data(), bytes_.data(), bytes_.size());
    return out;
  }

 private:
  std::vector<uint8_t> bytes_;
};

struct ControlClass {
  WORD atom;
  DWORD style;
};

DWORD alignmentStyle(TextAlign align) {
  switch (align) {
    case TextAlign::Centre: return SS_CENTER;
    case TextAlign::Right: return SS_RIGHT;
    case TextAlign::Left: break;
  }
  return SS_LEFT;
}

ControlClass classOf(const ControlTemplate& control) {
  switch (control.kind) {
    case ControlKind::CheckBox: return {ButtonClass, BS_AUTOCHECKBOX};
    case ControlKind::EditField: return {EditClass, ES_LEFT | ES_AUTOHSCROLL | WS_BORDER};
    case ControlKind::PushButton:
      return {ButtonClass, static_cast<DWORD>(control.defaultButton ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON)};
    case ControlKind::GroupBox: return {ButtonClass, BS_GROUPBOX};
    case ControlKind::StaticText: return {StaticClass, alignmentStyle(control.align)};
    case ControlKind::Picture: return {StaticClass, SS_OWNERDRAW};
  }
  return {StaticClass, SS_LEFT};
}

// Both of the game's dialogs are centred on the screen, as their resources
// were; only the launcher's is visible from the start and has a taskbar button.
DWORD dialogStyle(const DialogTemplate& dialog, bool ownWindow) {
  // DS_SETFONT announces the point size and font name that buildDialogTemplate writes after the
  // caption; one without the other would make Windows misread what follows.
  DWORD style = WS_POPUP | DS_MODALFRAME | DS_SETFONT | DS_CENTER;
  if (dialog.hasCaption) style |= WS_CAPTION | WS_SYSMENU;
  if (ownWindow) style |= WS_VISIBLE;
  return style;
}

void writeControl(TemplateWriter& out, const ControlTemplate& control, size_t index) {
  // Every item has to start on a DWORD boundary, and the text before it may end between two.
  out.alignToDword();
  const ControlClass kind = classOf(control);
  DWORD style = WS_CHILD | WS_VISIBLE | kind.style;
  if (control.tabStop) style |= WS_TABSTOP;
  out.dword(style);
  out.dword(0);
  out.coordinate(control.x);
  out.coordinate(control.y);
  out.coordinate(control.width);
  out.coordinate(control.height);
  out.word(static_cast<WORD>(systemControlId(control, index)));
  // 0xFFFF says that a predefined class atom follows instead of a class name.
  out.word(0xFFFF);
  out.word(kind.atom);
  out.text(control.kind == ControlKind::Picture ? std::wstring() : windows::widen(control.text));
  out.word(0);  // no creation data
}

}  // namespace

// A control's own id wins, 0 included. A picture without one is numbered by its place in the list,
// so index 3 gives FirstPictureId + 3; other controls without an id share 0xFFFF.
int systemControlId(const ControlTemplate& control, size_t index) {
  if (control.id >= 0) return control.id;
  if (control.kind == ControlKind::Picture) return FirstPictureId + static_cast<int>(index);
  return 0xFFFF;
}

std::vector<uint32_t> buildDialogTemplate(const DialogTemplate& dialog, bool ownWindow) {
  TemplateWriter out;
  out.dword(dialogStyle(dialog, ownWindow));
  out.dword(ownWindow ? WS_EX_APPWINDOW : 0);
  // The count is a 16-bit field and has to match the items written, so the loop below stops at the
  // same limit.
  out.word(static_cast<WORD>(std::min<size_t>(dialog.controls.size(), 0xFFFF)));
  // x and y stay 0 because DS_CENTER places the dialog.
  out.coordinate(0);
  out.coordinate(0);
  out.coordinate(dialog.width);
  out.coordinate(dialog.height);
  out.word(0);  // no menu
  out.word(0);  // the standard dialog class
  out.text(windows::widen(dialog.caption));
  out.word(FontPoints);
  out.text(FontName);
  for (size_t i = 0; i < dialog.controls.size() && i < 0xFFFF; ++i) writeControl(out, dialog.controls[i], i);
  return out.words();
}

}  // namespace platform::win32
