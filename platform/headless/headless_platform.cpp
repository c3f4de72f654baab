/*
 * Plays a script to the game in place of a user: the loop calls step(), which lets one timer
 * period pass, moves past a finished tick or carries out one command. Input commands become
 * messages for the window procedure while no view is open, and input for the open box or dialog
 * otherwise. A box opened while a message is handled runs a nested loop over the same script_,
 * next_ and clock_, so the commands that follow are the ones to answer it. Painting marks the
 * picture as due, and it is taken later, when needed.
 */
#include "platform/headless/headless_platform.h"

#include <algorithm>
#include <ostream>

#include "platform/png/png_file.h"

namespace platform::headless {

namespace {

// The clock in seconds of a headless run starts at a fixed moment, so that a
// run without --seed is as repeatable as one with it.
constexpr int64_t FirstSecond = 1700000000;

// Quotes a text for the box lines: a line break as \n; quotes and
// backslashes escaped, so that every line reads back unambiguously.
std::string quoted(std::string_view text) {
  std::string result = "\"";
  for (char c : text) {
    if (c == '\n') {
      result += "\\n";
    } else if (c == '\r') {
      result += "\\r";
    } else if (c == '"' || c == '\\') {
      // Escaping the backslash keeps two texts apart: a line break is written as \n, while a
      // backslash followed by the letter n is written as \\n.
      result += '\\';
      result += c;
    } else {
      result += c;
    }
  }
  return result + "\"";
}

const char* buttonName(BoxAnswer answer) {
  switch (answer) {
    case BoxAnswer::Yes:
      return "Yes";
    case BoxAnswer::No:
      return "No";
    case BoxAnswer::Ok:
      break;
  }
  return "OK";
}

bool boxHas(BoxButtons buttons, BoxAnswer answer) {
  if (buttons == BoxButtons::Ok) return answer == BoxAnswer::Ok;
  return answer == BoxAnswer::Yes || answer == BoxAnswer::No;
}

// Keys that also type a character into a focused edit field.
char typedCharacter(uint32_t key) {
  // Digit and capital letter key codes equal their ASCII codes, so key 0x42 types 'b'. Other keys
  // give 0, which viewInput() takes as no character.
  if (key >= '0' && key <= '9') return static_cast<char>(key);
  if (key >= 'A' && key <= 'Z') return static_cast<char>(key - 'A' + 'a');
  return 0;
}

}  // namespace

HeadlessPlatform::HeadlessPlatform(std::vector<Command> script,
                                   std::optional<int64_t> totalPeriods, std::ostream& out)
    : ViewLoop(BackBufferWidth, BackBufferHeight), script_(std::move(script)), out_(out) {
  // The total becomes one last tick command, counted from the start of the run: after a script
  // that passed 100 periods, a total of 300 adds 200 more, and a total of 50 adds none.
  if (totalPeriods) {
    Command rest;
    rest.kind = Command::Kind::TickUntil;
    rest.number = *totalPeriods;
    script_.push_back(rest);
  }
}

HeadlessPlatform::~HeadlessPlatform() = default;

bool HeadlessPlatform::createMainWindow(std::string_view, int, int, WindowProcedure procedure) {
  attachWindow(std::move(procedure));
  return true;
}

void HeadlessPlatform::destroyMainWindow() {
  if (!windowAttached()) return;
  // Destroy is delivered while the procedure is still attached, and only then is the window
  // detached.
  deliver({MessageType::Destroy, 0, 0});
  detachWindow();
}

int64_t HeadlessPlatform::secondsNow() {
  // Whole seconds of virtual time: 33 periods are 990 ms and still give FirstSecond, the 34th
  // makes 1020 ms and gives one second more.
  return FirstSecond + static_cast<int64_t>((clock_ - FirstTickCount) / 1000);
}

void HeadlessPlatform::pump(const Modal* modal) {
  paintIfInvalidated();
  step(modal);
}

void HeadlessPlatform::sayBoxOpened(std::string_view text, std::string_view caption,
                                    BoxButtons buttons) {
  // std::endl flushes, so the line is already out if a later command ends the run with an error.
  out_ << "box " << quoted(text) << ' ' << quoted(caption) << ' '
       << (buttons == BoxButtons::Ok ? "OK" : "Yes/No") << std::endl;
}

void HeadlessPlatform::sayBoxAnswered(BoxAnswer answer) {
  out_ << "answer " << buttonName(answer) << std::endl;
}

std::optional<BoxAnswer> HeadlessPlatform::showBox(std::string_view text,
                                                   std::string_view caption, BoxButtons buttons) {
  // Reported before the box's loop starts, since that loop goes on taking commands and may write
  // further lines. The answer is reported from viewAnswered().
  sayBoxOpened(text, caption, buttons);
  return ViewLoop::showBox(text, caption, buttons);
}

void HeadlessPlatform::viewAnswered(const ModalView& view) {
  if (const auto* box = dynamic_cast<const MessageBoxView*>(&view)) sayBoxAnswered(box->answer());
}

void HeadlessPlatform::catchUpPicture() {
  if (!pictureDue_ || ended_) return;
  // Cleared before the picture is taken, so that a call of backBuffer() from within takePicture()
  // would find nothing due and not recurse.
  pictureDue_ = false;
  takePicture();
}

Surface HeadlessPlatform::windowPicture() {
  // Set only when the run ended with a view open. Otherwise the picture is put together afresh,
  // and after the end catchUpPicture() leaves it unchanged.
  if (endPicture_) return *endPicture_;
  catchUpPicture();
  return pictureWithViews();
}

bool HeadlessPlatform::writeScreenshot(const std::string& file) {
  return png::write(file, windowPicture());
}

void HeadlessPlatform::runPeriod() {
  // Count and clock move on before the timer message, so the procedure already sees the new time
  // while handling it.
  ++periods_;
  clock_ += PeriodMs;
  if (timerRunning()) deliverTimer();
  recordPeriodSound();
  if (periodEnded) periodEnded();
}

bool HeadlessPlatform::startSound(int sampleRate, SoundSource source) {
  // A refused call leaves the earlier rate and source in place.
  if (sampleRate <= 0 || !source) return false;
  soundRate_ = sampleRate;
  sound_ = std::move(source);
  return true;
}

// Period n ends at sample n * rate * 30 / 1000, so periods at rates that do
// not divide evenly differ by one sample and the sound never drifts.
void HeadlessPlatform::recordPeriodSound() {
  if (soundRecording == nullptr) return;
  const auto periodEnd = [this](int64_t period) {
    return period * soundRate_ * static_cast<int64_t>(PeriodMs) / 1000;
  };
  // At 22050 samples a second a period is 661.5 samples long: the first ends at 661 and the second
  // at 1323, giving 661 and then 662 frames. Before startSound() the rate is 0, so nothing is
  // added.
  const auto frames = static_cast<size_t>(periodEnd(periods_) - periodEnd(periods_ - 1));
  const size_t start = soundRecording->size();
  // A period that does not fit is left out whole, so the recording ends on a period's boundary.
  if (start + frames > MaxRecordedFrames) {
    soundRecordingFull = true;
    return;
  }
  // The new frames start as silence. The pointer for the source is taken after the resize, which
  // may move the samples.
  soundRecording->resize(start + frames, 0);
  if (sound_ && frames > 0) sound_(soundRecording->data() + start, frames);
}

std::string HeadlessPlatform::openViewKind() const {
  return endView_ ? *endView_ : ViewLoop::openViewKind();
}

bool HeadlessPlatform::deliverAndPaint(const Message& message) {
  // The result is held over the painting because Close needs it to decide whether the window goes.
  bool result = deliver(message);
  paintIfInvalidated();
  return result;
}

void HeadlessPlatform::step(const Modal* modal) {
  if (next_ >= script_.size()) {
    // Keep the picture as it stands, open boxes included, for the end of
    // the run.
    catchUpPicture();
    endView_ = ViewLoop::openViewKind();
    ended_ = true;
    if (!views().empty()) endPicture_ = pictureWithViews();
    endRun();
    return;
  }
  // The reference stays valid through nested loops, as script_ grows only in the constructor.
  Command& command = script_[next_];
  // Tick and wait stay the current command until their periods have passed, so a box opened by a
  // timer message carries on with the same one.
  if (periodsCommand(command)) return;
  // Past this command before it runs: a box it opens takes the next ones.
  ++next_;
  // Handled ahead of the choice of receiver, so both commands work with a box or dialog open as
  // well.
  if (command.kind == Command::Kind::Screenshot || command.kind == Command::Kind::State) {
    fileCommand(command);
    return;
  }
  if (!modal) {
    windowCommand(command);
  } else if (auto* box = dynamic_cast<MessageBoxView*>(modal->view)) {
    boxCommand(command, *modal, *box);
  } else {
    // The cast is unchecked: a view that is not a message box is taken for a dialog, so a further
    // kind of view needs its own branch above.
    dialogCommand(command, *modal, *static_cast<DialogView*>(modal->view));
  }
}

bool HeadlessPlatform::periodsCommand(Command& command) {
  if (command.kind == Command::Kind::Wait) {
    // A wait is turned into a tick once, when first reached: wait 5 after 12 periods becomes tick
    // 17. Adding periods_ again on later steps would push the target away for good.
    command.kind = Command::Kind::TickUntil;
    command.number += periods_;
  }
  if (command.kind != Command::Kind::TickUntil) return false;
  if (periods_ < command.number) {
    runPeriod();
  } else {
    // Moving on takes a step of its own, in which no time passes.
    ++next_;
  }
  return true;
}

void HeadlessPlatform::fileCommand(const Command& command) {
  if (command.kind == Command::Kind::Screenshot) {
    if (!writeScreenshot(command.text)) {
      throw OutputError(command.line, "cannot write the screenshot '" + command.text + "'");
    }
    return;
  }
  // Without a stateWriter the command fails just as an unwritable file does.
  if (!stateWriter || !stateWriter(command.text)) {
    throw OutputError(command.line, "cannot write the state '" + command.text + "'");
  }
}

void HeadlessPlatform::windowCommand(Command& command) {
  using Kind = Command::Kind;
  InputEvent event;
  // The script's points are client pixels as the window's 16-bit halves
  // carry them: one left of or above the client area is a large value.
  event.x = static_cast<uint16_t>(command.x);
  event.y = static_cast<uint16_t>(command.y);
  switch (command.kind) {
    case Kind::KeyDown:
    case Kind::KeyUp:
      // Starts from an empty event, so that a key message carries no mouse position.
      event = InputEvent{};
      event.kind = command.kind == Kind::KeyDown ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
      event.key = command.key;
      deliverAndPaint(inputMessage(event));
      break;
    case Kind::Move:
      event.kind = InputEvent::Kind::MouseMove;
      deliverAndPaint(inputMessage(event));
      break;
    case Kind::Click:
    case Kind::RightClick:
      // The pointer is first moved to the point, then pressed there. The window is sent no
      // release, whereas viewInput() sends one to a view.
      event.kind = InputEvent::Kind::MouseMove;
      deliverAndPaint(inputMessage(event));
      event.kind = InputEvent::Kind::MouseDown;
      event.rightButton = command.kind == Kind::RightClick;
      deliverAndPaint(inputMessage(event));
      break;
    case Kind::Close:
      // The window is destroyed only when the procedure's result for the close command is true,
      // and after any painting it caused.
      if (deliverAndPaint({MessageType::SysCommand, ScClose, 0})) destroyMainWindow();
      break;
    case Kind::Answer:
      throw ScriptError(command.line, "no message box is open");
    case Kind::DialogCheck:
    case Kind::DialogType:
    case Kind::DialogPress:
    case Kind::DialogCancel:
      throw ScriptError(command.line, "no dialog is open");
    // step() has dealt with these before choosing a receiver.
    case Kind::TickUntil:
    case Kind::Wait:
    case Kind::Screenshot:
    case Kind::State:
      break;
  }
}

// A key also types its character; a click is a move, a press and a release.
// Input after the view's answer goes nowhere.
void HeadlessPlatform::viewInput(const Command& command, const Modal& modal) {
  using Kind = Command::Kind;
  InputEvent event;
  switch (command.kind) {
    case Kind::KeyDown:
      event.kind = InputEvent::Kind::KeyDown;
      event.key = command.key;
      handleInput(event, &modal);
      if (char typed = typedCharacter(command.key); typed != 0) {
        InputEvent character;
        character.kind = InputEvent::Kind::Character;
        character.character = typed;
        handleInput(character, &modal);
      }
      break;
    case Kind::KeyUp:
      event.kind = InputEvent::Kind::KeyUp;
      event.key = command.key;
      handleInput(event, &modal);
      break;
    case Kind::Move:
    case Kind::Click:
    case Kind::RightClick:
      // A view gets the point as signed numbers, without the 16-bit wrapping done for the window.
      event.x = command.x;
      event.y = command.y;
      event.rightButton = command.kind == Kind::RightClick;
      event.kind = InputEvent::Kind::MouseMove;
      handleInput(event, &modal);
      if (command.kind == Kind::Move) break;
      event.kind = InputEvent::Kind::MouseDown;
      handleInput(event, &modal);
      event.kind = InputEvent::Kind::MouseUp;
      handleInput(event, &modal);
      break;
    default:
      break;
  }
}

void HeadlessPlatform::boxCommand(Command& command, const Modal& modal, MessageBoxView& box) {
  using Kind = Command::Kind;
  switch (command.kind) {
    case Kind::Answer:
      // Checked before pressing, so a script that expects another kind of box stops with its line
      // number instead of giving an answer the box does not offer.
      if (!boxHas(box.buttons(), command.answer)) {
        throw ScriptError(command.line,
                          std::string("the box has no ") + buttonName(command.answer) + " button");
      }
      box.press(command.answer);
      break;
    case Kind::DialogCheck:
    case Kind::DialogType:
    case Kind::DialogPress:
    case Kind::DialogCancel:
      throw ScriptError(command.line, "no dialog is open (a message box is)");
    case Kind::Close:
      // The main window is disabled while its box is open: its close box
      // does nothing, as on the original platform.
      break;
    default:
      // Keys and the mouse work the box as a user would, so a script can also answer it without
      // the answer command.
      viewInput(command, modal);
      break;
  }
}

void HeadlessPlatform::dialogCommand(Command& command, const Modal& modal,
                                     DialogView& dialog) {
  using Kind = Command::Kind;
  const std::string id = std::to_string(command.id);
  switch (command.kind) {
    case Kind::Answer:
      throw ScriptError(command.line, "no message box is open (a dialog is)");
    case Kind::DialogCheck:
      // The dialog returns false when it cannot carry out the command on this id, and the run
      // stops with the script's line. Typing and pressing below work the same way.
      if (!dialog.clickCheckBox(command.id)) {
        throw ScriptError(command.line, "the dialog has no check box " + id);
      }
      break;
    case Kind::DialogType:
      if (!dialog.typeText(command.id, command.text)) {
        throw ScriptError(command.line, "the dialog has no edit field " + id);
      }
      break;
    case Kind::DialogPress:
      if (!dialog.pressButton(command.id)) {
        throw ScriptError(command.line, "the dialog has no push button " + id);
      }
      break;
    case Kind::DialogCancel:
      dialog.cancel();
      break;
    case Kind::Close:
      break;  // the main window is disabled while the dialog is open
    default:
      viewInput(command, modal);
      break;
  }
}

}  // namespace platform::headless
