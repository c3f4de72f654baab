// Message boxes and modal dialogs: templates and the procedure interface.
//
// The layer draws boxes and dialogs inside the main window, centred over it,
// in the classic grey look. Their nested loops keep delivering timer messages
// to the window procedure.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gui/surface.h"

namespace platform {

enum class BoxButtons { Ok, YesNo };
enum class BoxAnswer { Ok, Yes, No };

enum class ControlKind { CheckBox, EditField, PushButton, GroupBox, StaticText, Picture };
enum class TextAlign { Left, Centre, Right };

// Positions and sizes in dialog units of the dialog font.
struct ControlTemplate {
  int id = -1;  // -1: no id
  ControlKind kind = ControlKind::StaticText;
  std::string text;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  TextAlign align = TextAlign::Left;
  bool tabStop = true;
  bool defaultButton = false;
  const Bitmap* picture = nullptr;  // ControlKind::Picture
};

struct DialogTemplate {
  std::string caption;
  bool hasCaption = true;  // caption bar with a close box
  int width = 0;           // dialog units
  int height = 0;
  std::vector<ControlTemplate> controls;
};

constexpr int IdOk = 1;
constexpr int IdCancel = 2;  // Esc or the close box

// Pixels per dialog unit come from the dialog font: x = units * averageWidth / 4,
// y = units * height / 8.
int dialogUnitsToPixelsX(int units);
int dialogUnitsToPixelsY(int units);

// What a dialog procedure may do with its open dialog.
class DialogHandle {
 public:
  virtual ~DialogHandle() = default;
  virtual bool isChecked(int id) const = 0;
  virtual void setChecked(int id, bool checked) = 0;
  // At most maxChars characters of the control's text.
  virtual std::string text(int id, size_t maxChars) const = 0;
  virtual void setText(int id, std::string_view text) = 0;
  // Closes the dialog; runDialog returns the result.
  virtual void end(int result) = 0;
};

class DialogProcedure {
 public:
  virtual ~DialogProcedure() = default;
  // Initialisation, before the dialog is first shown.
  virtual void onInit(DialogHandle& dialog) = 0;
  // A command: a check box was clicked (its state already toggled), a push
  // button pressed, or IdCancel.
  virtual void onCommand(DialogHandle& dialog, int id) = 0;
};

// Edit fields hold at most this many characters.
constexpr size_t EditFieldLimit = 19;

}  // namespace platform
