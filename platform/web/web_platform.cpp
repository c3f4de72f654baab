#include "platform/web/web_platform.h"

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <string>
#include <utility>

#include "platform/web/page.h"

namespace platform::web {

namespace {

constexpr int FrameWidth = 3;
constexpr int CaptionHeight = 19;

int clampTo(int value, int size) { return std::clamp(value, 0, std::max(size, 1) - 1); }

PageEvent nextPageEvent() {
  int32_t fields[5] = {};
  PageEvent event;
  if (zandrix_web_next_event(fields) == 0) return event;
  event.kind = static_cast<PageEvent::Kind>(fields[0]);
  event.key = static_cast<uint32_t>(fields[1]);
  event.x = fields[2];
  event.y = fields[3];
  event.rightButton = fields[4] != 0;
  return event;
}

}  // namespace

WebPlatform::WebPlatform(bool steppedClock)
    : stepped_(steppedClock),
      // The page has no desktop; the back buffer is the client area's size.
      backBuffer_(ClientWidth, ClientHeight, LightGrey),
      picture_(ClientWidth, ClientHeight, LightGrey),
      overlay_(ClientWidth, ClientHeight, LightGrey) {}

WebPlatform::~WebPlatform() = default;

uint64_t WebPlatform::nowMs() const {
  if (stepped_) return steppedClock_;
  return static_cast<uint64_t>(zandrix_web_now());
}

// The canvas is drawn only when the picture changed, and only its changed rows.
void WebPlatform::present(const Surface& picture) {
  const RowRange rows = shown_.show(picture);
  if (rows.empty()) return;
  zandrix_web_present(picture.pixels().data(), picture.width(), picture.height(), rows.first, rows.end);
}

void WebPlatform::presentMain() {
  if (!mainOpen_) return;
  if (views().empty()) {
    present(picture_);
    return;
  }
  // The views go onto a copy, so that closing a box shows the game at once.
  overlay_ = picture_;
  drawViews(overlay_);
  present(overlay_);
}

void WebPlatform::presentModal(const Modal& modal) {
  if (modal.overMain) {
    presentMain();
    return;
  }
  Surface picture(modal.width, modal.height, LightGrey);
  modal.view->draw(picture);
  present(picture);
}

bool WebPlatform::createMainWindow(std::string_view /*title*/, int outerWidth, int outerHeight,
                                   WindowProcedure procedure) {
  if (mainOpen_) return false;
  const int width = outerWidth - 2 * FrameWidth;
  const int height = outerHeight - 2 * FrameWidth - CaptionHeight;
  if (width <= 0 || height <= 0) return false;
  picture_ = Surface(width, height, LightGrey);
  overlay_ = picture_;
  if (backBuffer_.width() < width || backBuffer_.height() < height) {
    backBuffer_ = Surface(width, height, LightGrey);
  }
  mainOpen_ = true;
  attachWindow(std::move(procedure));
  return true;
}

void WebPlatform::showMainWindow() { presentMain(); }

void WebPlatform::destroyMainWindow() {
  if (!mainOpen_) return;
  deliver({MessageType::Destroy, 0, 0});
  mainOpen_ = false;
  detachWindow();
}

void WebPlatform::paint() {
  picture_.copyFrom(backBuffer_, 0, 0, picture_.width(), picture_.height(), 0, 0);
  presentMain();
}

void WebPlatform::startTimer(uint32_t periodMs) {
  periodMs_ = std::max<uint32_t>(periodMs, 1);
  nextTimer_ = nowMs() + periodMs_;
  startTimerState();
}

uint32_t WebPlatform::tickCount() { return static_cast<uint32_t>(nowMs()); }

int64_t WebPlatform::secondsNow() { return static_cast<int64_t>(std::time(nullptr)); }

int WebPlatform::runMessageLoop() {
  int code = 0;
  while (!takeQuit(code)) pump(nullptr);
  return code;
}

void WebPlatform::waitForPage() {
  int timeout = -1;
  if (!stepped_ && timerRunning()) {
    const uint64_t now = nowMs();
    timeout = now >= nextTimer_ ? 0 : static_cast<int>(nextTimer_ - now);
  }
  zandrix_web_wait(timeout);
}

void WebPlatform::pump(const Modal* modal) {
  paintIfInvalidated();
  waitForPage();
  handleInput(modal);
  if (modal && viewChanged_) {
    viewChanged_ = false;
    presentModal(*modal);
  }
  paintIfInvalidated();
  if (stepped_) {
    deliverSteppedPeriods();
  } else {
    deliverDueTimer();
  }
  answerStateRequest();
  if (afterMessages) afterMessages();
}

void WebPlatform::handleInput(const Modal* modal) {
  // Input that follows the answer of a box belongs to whatever is below it,
  // so it stays queued for the loop that comes next.
  while (!(modal && modal->view->finished())) {
    const PageEvent event = nextPageEvent();
    if (event.kind == PageEvent::Kind::None) return;
    if (modal) {
      handleForView(event, *modal);
    } else {
      handleForWindow(event);
    }
  }
}

// One period, one message: a late period is not made up by a burst, and the
// next one is counted from now when more than a period was missed.
void WebPlatform::deliverDueTimer() {
  if (!timerRunning()) return;
  const uint64_t now = nowMs();
  if (now < nextTimer_) return;
  nextTimer_ += periodMs_;
  if (nextTimer_ <= now) nextTimer_ = now + periodMs_;
  deliver({MessageType::Timer, 1, 0});
  paintIfInvalidated();
}

// Each period the page asks for moves the clock first and then delivers one
// timer message when the timer runs, as the headless program's clock does.
void WebPlatform::deliverSteppedPeriods() {
  while (zandrix_web_take_period() != 0) {
    steppedClock_ += periodMs_;
    if (timerRunning()) {
      deliver({MessageType::Timer, 1, 0});
      paintIfInvalidated();
    }
  }
}

void WebPlatform::answerStateRequest() {
  if (zandrix_web_state_wanted() == 0) return;
  const std::string state = stateReporter ? stateReporter() : std::string("{}");
  zandrix_web_state_ready(state.c_str());
}

void WebPlatform::handleForWindow(const PageEvent& event) {
  if (!mainOpen_) return;
  const int width = picture_.width();
  const int height = picture_.height();
  const uint32_t point = makePoint(clampTo(event.x, width), clampTo(event.y, height));
  switch (event.kind) {
    case PageEvent::Kind::KeyDown:
    case PageEvent::Kind::KeyUp:
      if (event.key == 0) return;
      deliver({event.kind == PageEvent::Kind::KeyDown ? MessageType::KeyDown : MessageType::KeyUp,
               event.key, 0});
      return;
    case PageEvent::Kind::MouseMove:
      deliver({MessageType::MouseMove, 0, point});
      return;
    case PageEvent::Kind::MouseDown:
      deliver({event.rightButton ? MessageType::RightButtonDown : MessageType::LeftButtonDown, 0,
               point});
      return;
    case PageEvent::Kind::Close:
      if (deliver({MessageType::SysCommand, ScClose, 0})) destroyMainWindow();
      return;
    default:
      return;  // typed characters and button releases are the boxes' alone
  }
}

void WebPlatform::handleForView(const PageEvent& event, const Modal& modal) {
  InputEvent input;
  switch (event.kind) {
    case PageEvent::Kind::KeyDown:
    case PageEvent::Kind::KeyUp:
      if (event.key == 0) return;
      input.kind = event.kind == PageEvent::Kind::KeyDown ? InputEvent::Kind::KeyDown
                                                          : InputEvent::Kind::KeyUp;
      input.key = event.key;
      break;
    case PageEvent::Kind::Character:
      if (event.key < 0x20 || event.key > 0x7E) return;  // printable ASCII only
      input.kind = InputEvent::Kind::Character;
      input.character = static_cast<char>(event.key);
      break;
    case PageEvent::Kind::MouseMove:
    case PageEvent::Kind::MouseDown:
    case PageEvent::Kind::MouseUp:
      input.kind = event.kind == PageEvent::Kind::MouseMove   ? InputEvent::Kind::MouseMove
                   : event.kind == PageEvent::Kind::MouseDown ? InputEvent::Kind::MouseDown
                                                              : InputEvent::Kind::MouseUp;
      input.x = clampTo(event.x, modal.width);
      input.y = clampTo(event.y, modal.height);
      input.rightButton = event.rightButton;
      break;
    default:
      return;  // while a box or dialog is open the close box does nothing
  }
  modal.view->handle(input);
  viewChanged_ = true;
}

void WebPlatform::runModal(const Modal& modal) {
  if (modal.overMain) pushView(modal.view);
  struct Restore {
    WebPlatform& layer;
    bool overMain;
    ~Restore() {
      if (overMain) layer.popView();
      layer.presentMain();
    }
  } restore{*this, modal.overMain};
  presentModal(modal);
  while (!modal.view->finished()) pump(&modal);
}

BoxAnswer WebPlatform::messageBox(std::string_view text, std::string_view caption,
                                  BoxButtons buttons) {
  const int width = mainOpen_ ? picture_.width() : ClientWidth;
  const int height = mainOpen_ ? picture_.height() : ClientHeight;
  MessageBoxView box(std::string(text), std::string(caption), buttons, width, height);
  runModal({&box, mainOpen_, width, height});
  return box.answer();
}

int WebPlatform::runDialog(const DialogTemplate& dialog, DialogProcedure& procedure) {
  if (!mainOpen_) return runDialogWindow(dialog, procedure, nullptr);
  DialogView view(dialog, procedure, picture_.width(), picture_.height());
  view.start();
  runModal({&view, true, picture_.width(), picture_.height()});
  return view.result();
}

int WebPlatform::runDialogWindow(const DialogTemplate& dialog, DialogProcedure& procedure,
                                 const Bitmap* /*icon*/) {
  // The dialog fills the canvas, which takes the dialog's own size.
  DialogView probe(dialog, procedure, 0, 0);
  const int width = std::max(probe.pixelWidth(), 1);
  const int height = std::max(probe.pixelHeight(), 1);
  DialogView view(dialog, procedure, width, height);
  view.start();
  if (view.finished()) return view.result();
  runModal({&view, false, width, height});
  return view.result();
}

}  // namespace platform::web
