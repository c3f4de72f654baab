// The state every backend's message loop keeps alike: the window procedure
// and whether the window exists, the pending paint, the timer, the posted
// quit, and the boxes and dialogs open over the main window (innermost
// last). A backend adds how messages arrive and how pictures are shown.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gui/modal.h"
#include "platform/platform.h"

namespace platform {

class LoopBackend : public Platform {
 public:
  void invalidate() override { invalidated_ = true; }
  // Copies the back buffer to the window as it is.
  virtual void paint() = 0;
  void stopTimer() override { timerRunning_ = false; }
  void postQuit(int code) override;

  bool timerRunning() const { return timerRunning_; }

 protected:
  // The window procedure gets messages from now on.
  void attachWindow(WindowProcedure procedure);
  // After the window is gone no message reaches the procedure, and its timer stops.
  void detachWindow();
  bool windowAttached() const { return windowAttached_; }

  // The procedure's answer; true (go on with the default) when there is no window.
  bool deliver(const Message& message);
  // Paints once when the window was invalidated since the last paint.
  void paintIfInvalidated();
  // A posted quit, taken once: true and its code in `code`.
  bool takeQuit(int& code);

  void startTimerState() { timerRunning_ = true; }

  // Boxes and dialogs over the main window.
  void pushView(ModalView* view) { views_.push_back(view); }
  void popView() { views_.pop_back(); }
  const std::vector<ModalView*>& views() const { return views_; }
  // Draws the open views over the picture, outermost first.
  void drawViews(Surface& picture) const;

 private:
  WindowProcedure procedure_;
  bool windowAttached_ = false;
  bool invalidated_ = false;
  bool timerRunning_ = false;
  bool quitPosted_ = false;
  int quitCode_ = 0;
  std::vector<ModalView*> views_;
};

}  // namespace platform
