/*
 * Records what was asked for, such as a quit or a repaint, as flags that the loop collects later.
 */
#include "platform/loop_backend.h"

#include <utility>

namespace platform {

void LoopBackend::postQuit(int code) {
  quitPosted_ = true;
  quitCode_ = code;
}

void LoopBackend::attachWindow(WindowProcedure procedure) {
  procedure_ = std::move(procedure);
  windowAttached_ = true;
}

void LoopBackend::detachWindow() {
  windowAttached_ = false;
  timerRunning_ = false;
}

bool LoopBackend::deliver(const Message& message) {
  // True lets the caller go on with its default processing when nobody can answer.
  if (!procedure_ || !windowAttached_) return true;
  return procedure_(message);
}

void LoopBackend::paintIfInvalidated() {
  if (!invalidated_ || !windowAttached_) return;
  // Cleared before painting, so an invalidate() made during paint() stays pending.
  invalidated_ = false;
  paint();
}

bool LoopBackend::takeQuit(int& code) {
  if (!quitPosted_) return false;
  quitPosted_ = false;
  code = quitCode_;
  return true;
}

void LoopBackend::drawViews(Surface& picture) const {
  for (const ModalView* view : views_) view->draw(picture);
}

}  // namespace platform
