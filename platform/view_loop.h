// The message loop of the backends that draw boxes and dialogs themselves
// (SDL, the web page, headless, null): the timer rule, the nested loops of
// boxes and dialogs, the picture shown with the open views over it, and the
// way input reaches the window procedure or the open view. A backend adds
// only how it waits for input, how it shows a picture, and its windows.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/gui/modal.h"
#include "platform/loop_backend.h"

namespace platform {

class ViewLoop : public LoopBackend {
 public:
  Surface& backBuffer() override { return backBuffer_; }
  // Takes the back buffer into the picture and shows it when it changed.
  void paint() override;
  void startTimer(uint32_t periodMs) override;
  int runMessageLoop() override;
  // One round of the loop: waits for input or the next timer period (a
  // layer whose loop is driven from outside does not wait) and handles what
  // came and what is due; false, with the quit's code, once a quit was posted.
  bool runRound(int& code);
  // Whether the input ran out (a script's end): the run ended where it
  // stood, boxes and dialogs open included.
  bool runIsOver() const { return runOver_; }
  uint32_t tickCount() override { return static_cast<uint32_t>(nowMs()); }
  int runDialogWindow(const DialogTemplate& dialog, DialogProcedure& procedure,
                      const Bitmap* icon) override;
  void startDialogWindow(const DialogTemplate& dialog, DialogProcedure& procedure, const Bitmap* icon,
                         DialogEnded ended) override;
  // The game's boxes and dialogs: views laid over the picture, answered
  // through the answer procedure from the one loop that runs them all.
  std::optional<BoxAnswer> showBox(std::string_view text, std::string_view caption,
                                   BoxButtons buttons) override;
  std::optional<int> showDialog(const DialogTemplate& dialog, DialogProcedure& procedure) override;
  void setAnswerProcedure(AnswerProcedure procedure) override { answer_ = std::move(procedure); }
  // What the innermost open view is: "box" or "dialog"; empty when none is.
  std::string openViewKind() const;

 protected:
  // A view that takes the input: over the main window, or in a window of its
  // own (then the view fills it, width by height).
  struct Modal {
    ModalView* view = nullptr;
    bool overMain = true;
    int width = 0;
    int height = 0;
    // The dialog in a window of its own; its close box cancels it.
    DialogView* ownWindowDialog = nullptr;
  };

  // backBufferWidth x backBufferHeight: what the game draws into; the
  // picture is the main window's client area.
  ViewLoop(int backBufferWidth, int backBufferHeight);
  // Never smaller than the client area it is painted into.
  void resizeBackBuffer(int width, int height);

  // --- What a backend provides ---

  // Milliseconds on the clock that drives the timer.
  virtual uint64_t nowMs() const = 0;
  // Waits at most timeoutMs (forever when negative) for input, then hands
  // what came to handleInput / handleClose. Input that follows the answer of
  // the open view stays queued for the loop that comes next.
  virtual void takeInput(int timeoutMs, const Modal* modal) = 0;
  // Shows a picture in the main window, and in a dialog's own window.
  virtual void showMain(const Surface& picture) = 0;
  virtual void showDialogWindow(const Surface& picture) = 0;
  // A dialog's own window: opened at the dialog's size (false: it cannot
  // be), shown once the dialog has started, closed when it ends.
  virtual bool openDialogWindow(std::string_view caption, int width, int height,
                                const Bitmap* icon) = 0;
  virtual void revealDialogWindow() {}
  virtual void closeDialogWindow() {}
  // A box asked for while there is no main window to draw it in; nothing
  // when the layer draws it alone instead.
  virtual std::optional<BoxAnswer> boxWithoutWindow(std::string_view /*text*/,
                                                    std::string_view /*caption*/,
                                                    BoxButtons /*buttons*/) {
    return std::nullopt;
  }
  // Whether the layer's typed-text input was on; it is on while a view is open.
  virtual bool startTyping() { return false; }
  virtual void stopTyping(bool /*wasTyping*/) {}
  // Time passes: by default the timer rule on nowMs().
  virtual void passTime() { deliverDueTimer(); }
  // Runs after each round of waiting, input and time.
  virtual void afterRound() {}
  // The input has run out: the round ends here and the loop after it, with
  // whatever is open left as it stands.
  void endRun() { runOver_ = true; }
  // True for a layer without windows of its own: every view lies over the
  // main window's picture, open or not.
  virtual bool viewsAlwaysOverPicture() const { return false; }
  // A shown box or dialog has been answered and taken off, just before its
  // answer goes to the game.
  virtual void viewAnswered(const ModalView& /*view*/) {}

  // --- The shared loop ---

  // One round: waits for input or the next timer period and handles what came.
  virtual void pump(const Modal* modal);

  // The main window's client area is width x height from now on.
  void openPicture(int width, int height);
  // The client area inside a main window of that outer size: the frame and
  // caption the original's window system draws lie around it. Not positive
  // when the window leaves no room for one.
  struct ClientSize {
    int width;
    int height;
  };
  static ClientSize clientInside(int outerWidth, int outerHeight);
  // For a layer whose main window is its picture alone: opens the picture
  // inside a window of that outer size and hands the window's messages to
  // procedure. False when the window is open already or leaves no client area.
  bool openMainPicture(int outerWidth, int outerHeight, WindowProcedure procedure);
  const Surface& picture() const { return picture_; }
  // The picture with the open views over it, outermost first.
  Surface pictureWithViews() const;
  void presentMain();
  void presentModal(const Modal& modal);
  // The window lost what it showed: the next paint shows the picture again
  // even when the game drew nothing new.
  void pictureLost() { pictureLost_ = true; }
  // Copies the back buffer's rows that differ into the picture; true when any did.
  bool takePicture();

  // One input: to the open view, or as a message to the window procedure.
  // Keys without a code of ours, and for a view anything but printable
  // ASCII typed, are dropped.
  void handleInput(const InputEvent& input, const Modal* modal);
  // True once the input of this round belongs to another view than
  // `modal`: it was answered, or the game opened a box or dialog. What
  // follows stays queued for the next round, which hands it to the view on top.
  bool inputMovesOn(const Modal* modal) const {
    return shownOpened_ || (modal && modal->view->finished());
  }
  // The main window's close box: nothing while a view is open.
  void handleClose(const Modal* modal);
  // A view was answered, drawn anew or uncovered: it is shown again after the input.
  void viewChanged() { viewChanged_ = true; }

  // The timer rule: the milliseconds until the next Timer message (-1: no
  // timer runs), and the message itself when it is due. One period, one
  // message: a late period is not made up by a burst, and the next one is
  // counted from now when more than a period was missed.
  int msUntilTimer() const;
  void deliverDueTimer();
  // Delivers one Timer message, and paints when it invalidated the window.
  void deliverTimer();
  uint32_t periodMs() const { return periodMs_; }

 private:
  void deliverToWindow(const InputEvent& input);
  void handleForView(const InputEvent& input, const Modal& modal);
  // A view the game asked for goes on top; answered ones come off, their
  // answers going to the game, which may ask for the next.
  // `answered` takes the answer; without one it goes to the answer procedure.
  void openShown(std::unique_ptr<ModalView> view, Modal modal, AnswerProcedure answered);
  void settleShown();

  // The views shown, innermost last: where each lies, who takes its answer,
  // whether the layer's typed-text input was on before it, and whether it
  // has a window of its own to close.
  struct Shown {
    std::unique_ptr<ModalView> view;
    Modal modal;
    AnswerProcedure answered;
    bool typing = false;
    bool closesWindow = false;
  };
  std::vector<Shown> shown_;
  bool shownOpened_ = false;
  bool runOver_ = false;
  AnswerProcedure answer_;

  Surface backBuffer_;
  Surface picture_;
  // The picture with the open views over it; made the first time a view opens.
  Surface overlay_;
  bool pictureLost_ = true;
  bool viewChanged_ = false;
  uint32_t periodMs_ = 30;
  uint64_t nextTimer_ = 0;
};

}  // namespace platform
