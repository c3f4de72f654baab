// The views of message boxes and dialogs: layout, drawing in the classic grey
// look, and keyboard and mouse handling. Backends run them in nested loops;
// they know nothing of the window system.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/gui/input.h"
#include "platform/gui/surface.h"
#include "platform/gui/ui.h"

namespace platform {

class ModalView {
 public:
  virtual ~ModalView() = default;
  // Draws the view over a picture of the window's client area.
  virtual void draw(Surface& target) const = 0;
  virtual void handle(const InputEvent& event) = 0;
  virtual bool finished() const = 0;
};

// A message box centred over an area (the main window's client area).
// Enter presses the first button, Esc answers an OK box (a Yes/No box, having
// no Cancel, ignores it, as the system's own does), Tab and the
// arrows move the focus, Space presses the focused button.
class MessageBoxView : public ModalView {
 public:
  MessageBoxView(std::string text, std::string caption, BoxButtons buttons, int areaWidth,
                 int areaHeight);
  ~MessageBoxView() override;

  void draw(Surface& target) const override;
  void handle(const InputEvent& event) override;
  bool finished() const override;

  // As if the button had been clicked.
  void press(BoxAnswer answer);
  BoxAnswer answer() const;

  const std::string& text() const;
  const std::string& caption() const;
  BoxButtons buttons() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// A modal dialog built from a template, centred over an area. Tab moves the
// focus between tab stops, Space toggles a focused check box or presses a
// focused button, Esc and the close box send IdCancel, Enter presses the
// default button if the template has one. Edit fields take typed text,
// Backspace, Delete, the arrows, Home and End, and hold at most
// EditFieldLimit characters.
class DialogView : public ModalView, public DialogHandle {
 public:
  DialogView(const DialogTemplate& dialog, DialogProcedure& procedure, int areaWidth,
             int areaHeight);
  ~DialogView() override;

  // Runs the procedure's initialisation; call once before the first event.
  void start();

  void draw(Surface& target) const override;
  void handle(const InputEvent& event) override;
  bool finished() const override;
  int result() const;

  // DialogHandle.
  bool isChecked(int id) const override;
  void setChecked(int id, bool checked) override;
  std::string text(int id, size_t maxChars) const override;
  void setText(int id, std::string_view text) override;
  void end(int result) override;

  // Commands for scripts: each acts as a click or typing would, and returns
  // false when the dialog has no such control of that kind.
  bool clickCheckBox(int id);
  bool typeText(int id, std::string_view text);  // replaces the field's text
  bool pressButton(int id);
  void cancel();

  // Where the dialog lies in the area, in pixels.
  int left() const;
  int top() const;
  int pixelWidth() const;
  int pixelHeight() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace platform
