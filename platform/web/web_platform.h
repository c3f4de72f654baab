// The layer in a web page: the client area is a canvas, input comes from the
// page's key and mouse events, and the nested loops of boxes and dialogs wait
// for the page by suspending the program (Asyncify) instead of blocking it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/gui/modal.h"
#include "platform/loop_backend.h"
#include "platform/web/shown_picture.h"

namespace platform::web {

// One input event as the page queues it.
struct PageEvent {
  // Close: the page's way back to the collections, the main window's close box.
  enum class Kind { None = 0, KeyDown, KeyUp, Character, MouseMove, MouseDown, MouseUp, Close };
  Kind kind = Kind::None;
  uint32_t key = 0;  // KeyDown, KeyUp: virtual-key code; Character: the ASCII code
  int x = 0;         // mouse events: picture coordinates
  int y = 0;
  bool rightButton = false;
};

class WebPlatform : public LoopBackend {
 public:
  static constexpr uint32_t SteppedFirstTickCount = 1000000;

  // steppedClock: time moves only in the timer periods the page asks for,
  // each of 30 ms on a clock that starts at SteppedFirstTickCount, as it does
  // for zandrix-headless; otherwise the page's monotonic clock drives the timer.
  explicit WebPlatform(bool steppedClock);
  ~WebPlatform() override;
  WebPlatform(const WebPlatform&) = delete;
  WebPlatform& operator=(const WebPlatform&) = delete;

  // Answers the page's request for the game's state (JSON).
  std::function<std::string()> stateReporter;
  // Runs after every round of messages; the program keeps its files there.
  std::function<void()> afterMessages;

  bool createMainWindow(std::string_view title, int outerWidth, int outerHeight,
                        WindowProcedure procedure) override;
  void showMainWindow() override;
  void destroyMainWindow() override;
  Surface& backBuffer() override { return backBuffer_; }
  void paint() override;
  void startTimer(uint32_t periodMs) override;
  int runMessageLoop() override;
  uint32_t tickCount() override;
  int64_t secondsNow() override;
  BoxAnswer messageBox(std::string_view text, std::string_view caption,
                       BoxButtons buttons) override;
  int runDialog(const DialogTemplate& dialog, DialogProcedure& procedure) override;
  int runDialogWindow(const DialogTemplate& dialog, DialogProcedure& procedure,
                      const Bitmap* icon) override;

 private:
  // A view that takes the input: over the main window, or shown alone in the
  // canvas (the launcher's dialog).
  struct Modal {
    ModalView* view = nullptr;
    bool overMain = true;
    int width = 0;
    int height = 0;
  };

  uint64_t nowMs() const;
  void present(const Surface& picture);
  void presentMain();
  void presentModal(const Modal& modal);

  // Waits for input or the next timer period and handles what came.
  void pump(const Modal* modal);
  void waitForPage();
  void handleInput(const Modal* modal);
  void handleForWindow(const PageEvent& event);
  void handleForView(const PageEvent& event, const Modal& modal);
  void deliverDueTimer();
  void deliverSteppedPeriods();
  void answerStateRequest();
  void runModal(const Modal& modal);

  bool stepped_;
  bool mainOpen_ = false;
  Surface backBuffer_;
  Surface picture_;
  Surface overlay_;
  ShownPicture shown_;
  uint32_t periodMs_ = 30;
  uint64_t nextTimer_ = 0;
  uint32_t steppedClock_ = SteppedFirstTickCount;
  bool viewChanged_ = false;
};

}  // namespace platform::web
