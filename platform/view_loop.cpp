/*
 * Drives rounds of waiting, input and time for a window and the views stacked in shown_. Each
 * round pumps input to the innermost view, or to the window procedure when none is open, then
 * takes off finished views and hands their answers on, which may open further views. Painting
 * copies the back buffer into picture_, and open views are drawn over a copy of it. Opening a view
 * therefore returns at once, and its answer arrives in a later round; only runDialogWindow runs
 * rounds until its own dialog has answered.
 */
#include "platform/view_loop.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "platform/gui/controls.h"

namespace platform {

ViewLoop::ViewLoop(int backBufferWidth, int backBufferHeight)
    : backBuffer_(std::max(backBufferWidth, ClientWidth), std::max(backBufferHeight, ClientHeight),
                  LightGrey),
      picture_(ClientWidth, ClientHeight, LightGrey),
      overlay_(0, 0) {}

void ViewLoop::resizeBackBuffer(int width, int height) {
  backBuffer_ = Surface(std::max(width, ClientWidth), std::max(height, ClientHeight), LightGrey);
}

ViewLoop::ClientSize ViewLoop::clientInside(int outerWidth, int outerHeight) {
  // The frame counts on both sides but the caption only once, so a small outer size can give zero
  // or less, which openMainPicture refuses.
  return {outerWidth - 2 * controls::FrameWidth,
          outerHeight - 2 * controls::FrameWidth - controls::CaptionHeight};
}

bool ViewLoop::openMainPicture(int outerWidth, int outerHeight, WindowProcedure procedure) {
  if (windowAttached()) return false;
  const ClientSize client = clientInside(outerWidth, outerHeight);
  if (client.width <= 0 || client.height <= 0) return false;
  openPicture(client.width, client.height);
  attachWindow(std::move(procedure));
  return true;
}

void ViewLoop::openPicture(int width, int height) {
  picture_ = Surface(width, height, LightGrey);
  // The game draws the whole client area into the back buffer.
  if (backBuffer_.width() < width || backBuffer_.height() < height) {
    // The back buffer only grows here. A side that is already large enough keeps its length, but
    // what was drawn before is lost.
    backBuffer_ = Surface(std::max(width, backBuffer_.width()),
                          std::max(height, backBuffer_.height()), LightGrey);
  }
}

bool ViewLoop::takePicture() {
  // Only the area common to both is compared. Each row's start is worked out from its own
  // surface's width, since the two may differ.
  const int width = std::min(backBuffer_.width(), picture_.width());
  const int height = std::min(backBuffer_.height(), picture_.height());
  const size_t bytes = static_cast<size_t>(width) * sizeof(Colour);
  bool changed = false;
  for (int y = 0; y < height; ++y) {
    const Colour* source =
        backBuffer_.pixels().data() + static_cast<size_t>(y) * backBuffer_.width();
    Colour* target = picture_.pixels().data() + static_cast<size_t>(y) * picture_.width();
    if (std::memcmp(source, target, bytes) == 0) continue;
    std::memcpy(target, source, bytes);
    changed = true;
  }
  return changed;
}

// The game composes a frame every few ticks whether or not anything moved; a
// frame like the one shown is not shown again.
void ViewLoop::paint() {
  // The copy must be made whatever the other conditions say, so it stands outside the test. With a
  // view open every paint is shown, even when the game's picture is unchanged.
  const bool changed = takePicture();
  if (changed || pictureLost_ || !views().empty()) presentMain();
  pictureLost_ = false;
}

std::string ViewLoop::openViewKind() const {
  if (views().empty()) return {};
  return dynamic_cast<const DialogView*>(views().back()) ? "dialog" : "box";
}

Surface ViewLoop::pictureWithViews() const {
  Surface picture = picture_;
  drawViews(picture);
  return picture;
}

void ViewLoop::presentMain() {
  if (!windowAttached()) return;
  if (views().empty()) {
    showMain(picture_);
    return;
  }
  // The views are drawn onto a copy: the picture itself stays what the game
  // painted, so that closing a box shows the game again at once.
  overlay_ = picture_;
  drawViews(overlay_);
  showMain(overlay_);
}

void ViewLoop::presentModal(const Modal& modal) {
  if (modal.overMain) {
    presentMain();
    return;
  }
  // A view in its own window is drawn on a fresh surface, as there is no game picture beneath it.
  Surface picture(modal.width, modal.height, LightGrey);
  modal.view->draw(picture);
  showDialogWindow(picture);
}

void ViewLoop::startTimer(uint32_t periodMs) {
  // A period of zero would make the timer due at every look, and the loop would never wait.
  periodMs_ = std::max<uint32_t>(periodMs, 1);
  nextTimer_ = nowMs() + periodMs_;
  startTimerState();
}

int ViewLoop::msUntilTimer() const {
  if (!timerRunning()) return -1;
  const uint64_t now = nowMs();
  // Comparing first keeps the unsigned difference from wrapping once the time has passed.
  return now >= nextTimer_ ? 0 : static_cast<int>(nextTimer_ - now);
}

void ViewLoop::deliverDueTimer() {
  if (!timerRunning()) return;
  const uint64_t now = nowMs();
  if (now < nextTimer_) return;
  // The next time is set before delivering, so a handler that restarts the timer has the last
  // word. With a period of 30 and a message due at 100, delivery at 110 sets the next to 130;
  // delivery at 145 finds 130 already past and sets 175.
  nextTimer_ += periodMs_;
  if (nextTimer_ <= now) nextTimer_ = now + periodMs_;
  deliverTimer();
}

void ViewLoop::deliverTimer() {
  deliver({MessageType::Timer, 1, 0});
  paintIfInvalidated();
}

bool ViewLoop::runRound(int& code) {
  // A quit is looked for before waiting, so one posted in the last round ends the loop without
  // another wait. When the input ran out instead, code keeps the caller's value.
  if (runOver_ || takeQuit(code)) return false;
  if (shown_.empty()) {
    pump(nullptr);
  } else {
    pump(&shown_.back().modal);
  }
  // Answers are not settled after the run ended, so open views stay in shown_.
  if (runOver_) return false;
  settleShown();
  return true;
}

int ViewLoop::runMessageLoop() {
  int code = 0;
  while (runRound(code)) {
  }
  return code;
}

void ViewLoop::openShown(std::unique_ptr<ModalView> view, Modal modal, AnswerProcedure answered) {
  // Tells inputMovesOn that the rest of this round's input belongs to the new view.
  shownOpened_ = true;
  modal.view = view.get();
  if (modal.overMain) pushView(modal.view);
  // Moving the unique_ptr leaves the view itself in place, so modal.view still points to it. The
  // earlier typing state is kept with the entry, to be handed to stopTyping when the view comes
  // off.
  shown_.push_back({std::move(view), modal, std::move(answered), startTyping(), false});
  presentModal(modal);
}

void ViewLoop::settleShown() {
  while (!shown_.empty() && shown_.back().view->finished()) {
    // The entry is moved out and popped before its answer goes anywhere, because the answer may
    // open another view and so change shown_. The loop then looks at whatever is on top.
    Shown done = std::move(shown_.back());
    shown_.pop_back();
    if (done.modal.overMain) popView();
    if (done.closesWindow) closeDialogWindow();
    stopTyping(done.typing);
    presentMain();
    viewAnswered(*done.view);
    int answer = 0;
    if (const auto* box = dynamic_cast<const MessageBoxView*>(done.view.get())) {
      answer = static_cast<int>(box->answer());
    } else if (const auto* dialog = dynamic_cast<const DialogView*>(done.view.get())) {
      answer = dialog->result();
    }
    // The view is destroyed before the answer is handed on, which is why the answer is read out
    // first.
    done.view.reset();
    if (done.answered) {
      done.answered(answer);
    } else if (answer_) {
      answer_(answer);
    }
  }
}

std::optional<BoxAnswer> ViewLoop::showBox(std::string_view text, std::string_view caption,
                                           BoxButtons buttons) {
  if (!windowAttached() && !viewsAlwaysOverPicture()) {
    // An answer given here is returned directly. An empty result from showBox means the answer
    // comes later, through the answer procedure.
    if (std::optional<BoxAnswer> answer = boxWithoutWindow(text, caption, buttons)) return answer;
  }
  openShown(std::make_unique<MessageBoxView>(std::string(text), std::string(caption), buttons,
                                             picture_.width(), picture_.height()),
            {nullptr, true, picture_.width(), picture_.height(), nullptr}, nullptr);
  return std::nullopt;
}

std::optional<int> ViewLoop::showDialog(const DialogTemplate& dialog, DialogProcedure& procedure) {
  if (!windowAttached() && !viewsAlwaysOverPicture()) {
    // No window to lay it over: the dialog comes in a window of its own,
    // and its answer goes where the answers of the game's views go.
    startDialogWindow(dialog, procedure, nullptr, [this](int value) {
      if (answer_) answer_(value);
    });
    return std::nullopt;
  }
  auto view = std::make_unique<DialogView>(dialog, procedure, picture_.width(), picture_.height());
  view->start();
  // A dialog that ends while starting is never shown, and its result is returned here instead of
  // going to the answer procedure.
  if (view->finished()) return view->result();
  openShown(std::move(view), {nullptr, true, picture_.width(), picture_.height(), nullptr}, nullptr);
  return std::nullopt;
}

void ViewLoop::startDialogWindow(const DialogTemplate& dialog, DialogProcedure& procedure, const Bitmap* icon,
                                 DialogEnded ended) {
  // The view knows its own size; the window is made to fit it exactly.
  DialogView probe(dialog, procedure, 0, 0);
  const int width = std::max(probe.pixelWidth(), 1);
  const int height = std::max(probe.pixelHeight(), 1);
  if (!openDialogWindow(dialog.caption, width, height, icon)) {
    // Here, and when the dialog ends while starting, ended runs before this method returns, so
    // callers must have ready whatever it uses.
    if (ended) ended(IdCancel);
    return;
  }
  auto view = std::make_unique<DialogView>(dialog, procedure, width, height);
  view->start();
  if (view->finished()) {
    closeDialogWindow();
    if (ended) ended(view->result());
    return;
  }
  // Revealed only after the start, so a dialog that ends at once does not flash up.
  revealDialogWindow();
  const bool overMain = viewsAlwaysOverPicture();
  DialogView* own = view.get();
  openShown(std::move(view), {nullptr, overMain, width, height, overMain ? nullptr : own},
            [ended = std::move(ended)](int result) {
              if (ended) ended(result);
            });
  // openShown adds the entry without this flag; the entry just added is the last one, and
  // settleShown then closes its window.
  shown_.back().closesWindow = true;
}

int ViewLoop::runDialogWindow(const DialogTemplate& dialog, DialogProcedure& procedure,
                              const Bitmap* icon) {
  std::optional<int> result;
  startDialogWindow(dialog, procedure, icon, [&result](int value) { result = value; });
  int code = 0;
  // The callback sets result from within a round. A quit or the end of the input stops the loop
  // without one, and the dialog then counts as cancelled.
  while (!result && runRound(code)) {
  }
  return result.value_or(IdCancel);
}

void ViewLoop::pump(const Modal* modal) {
  shownOpened_ = false;
  // Painting comes before the wait, since otherwise an invalidated window could stay stale until
  // the next input or timer.
  paintIfInvalidated();
  takeInput(msUntilTimer(), modal);
  if (runOver_) return;
  // However many inputs the view took, it is redrawn once for the round.
  if (modal && viewChanged_) {
    viewChanged_ = false;
    presentModal(*modal);
  }
  paintIfInvalidated();
  passTime();
  afterRound();
}

void ViewLoop::handleInput(const InputEvent& input, const Modal* modal) {
  if (modal) {
    handleForView(input, *modal);
  } else {
    deliverToWindow(input);
  }
}

void ViewLoop::deliverToWindow(const InputEvent& input) {
  if (!windowAttached()) return;
  switch (input.kind) {
    case InputEvent::Kind::KeyDown:
    case InputEvent::Kind::KeyUp:
      if (input.key == 0) return;
      break;
    case InputEvent::Kind::MouseMove:
    case InputEvent::Kind::MouseDown:
      break;
    case InputEvent::Kind::Character:
    case InputEvent::Kind::MouseUp:
      return;  // typed characters and button releases are the boxes' alone
  }
  // A key's event carries only what the system's key message would: its
  // code, the repeat and the modifiers (and a pad's button); a mouse event
  // its point and button.
  InputEvent event;
  event.kind = input.kind;
  event.modifiers = input.modifiers;
  if (input.kind == InputEvent::Kind::KeyDown || input.kind == InputEvent::Kind::KeyUp) {
    event.key = input.key;
    event.repeat = input.kind == InputEvent::Kind::KeyDown && input.repeat;
    event.padButton = input.padButton;
  } else {
    // Coordinates are cut to 16 bits, so -1 would arrive as 65535.
    event.x = static_cast<uint16_t>(input.x);
    event.y = static_cast<uint16_t>(input.y);
    event.rightButton = input.kind == InputEvent::Kind::MouseDown && input.rightButton;
  }
  deliver(inputMessage(event));
}

void ViewLoop::handleForView(const InputEvent& input, const Modal& modal) {
  // A finished view takes nothing more, so later input cannot alter its answer before settleShown
  // reads it.
  if (modal.view->finished()) return;
  const bool key = input.kind == InputEvent::Kind::KeyDown || input.kind == InputEvent::Kind::KeyUp;
  if (key && input.key == 0) return;
  const bool typed = input.kind == InputEvent::Kind::Character;
  if (typed && (input.character < 0x20 || input.character > 0x7E)) return;
  modal.view->handle(input);
  // Set even if the view ignored the input; pump then draws it again.
  viewChanged_ = true;
}

void ViewLoop::handleClose(const Modal* modal) {
  // While a box or dialog is open the main window is disabled and its close
  // box does nothing.
  if (modal || !windowAttached()) return;
  // The window procedure decides: the window is destroyed only when deliver returns true.
  if (deliver({MessageType::SysCommand, ScClose, 0})) destroyMainWindow();
}

}  // namespace platform
