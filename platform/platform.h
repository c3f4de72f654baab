// The layer the game runs on: one main window with a back buffer, a periodic
// timer delivered as a message, message boxes and modal dialogs, and a clock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "platform/gui/input.h"
#include "platform/gui/keys.h"
#include "platform/gui/surface.h"
#include "platform/gui/ui.h"

namespace platform {

// What the window tells the game. A layer that has the input as an
// InputEvent (platform/gui/input.h) hands it over as one Input message; the
// system's own input messages (Windows) are decoded into one before any
// handler sees them.
enum class MessageType {
  Input,            // input: the event
  Destroy,
  KeyDown,          // wParam: virtual-key code
  KeyUp,            // wParam: virtual-key code
  SysCommand,       // wParam: ScClose for the close box
  Timer,            // wParam: timer id
  MouseMove,        // lParam: x in the low 16 bits, y in the high 16 bits
  LeftButtonDown,   // lParam as MouseMove
  RightButtonDown,  // lParam as MouseMove
};

constexpr uint32_t ScClose = 0xF060;

struct Message {
  MessageType type = MessageType::Timer;
  uint32_t wParam = 0;
  uint32_t lParam = 0;
  // The modifier keys held, as bits of platform::modifier.
  uint32_t modifiers = 0;
  InputEvent input{};
};

constexpr Message inputMessage(const InputEvent& input) {
  Message message;
  message.type = MessageType::Input;
  message.input = input;
  return message;
}

// A KeyDown message's lParam has this bit set when the key was already down:
// the keyboard's auto-repeat, as the window system's key messages mark it.
constexpr uint32_t KeyRepeatBit = 1u << 30;

constexpr uint32_t makePoint(int x, int y) {
  return static_cast<uint32_t>(static_cast<uint16_t>(x)) |
         (static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16);
}

// The input event a message carries: its event, or the system's key, mouse
// move or button press decoded; none for the other messages (the timer, the
// close request, the window's end).
std::optional<InputEvent> inputEventOf(const Message& message);

// The window procedure returns true when the layer should go on with its
// default processing: for SysCommand ScClose that destroys the window, which
// delivers Destroy.
using WindowProcedure = std::function<bool(const Message&)>;

// The sound the layer plays: 16-bit signed mono samples that it pulls from
// the game as the device wants them, possibly from a thread of its own (the
// source locks what it shares).
using SoundSource = std::function<void(int16_t* samples, size_t frames)>;

// The player's volume (0 silent .. 4 full, five steps) and mute, kept with
// the display settings.
struct SoundSettings {
  int volume = 3;
  bool muted = false;
  bool operator==(const SoundSettings&) const = default;
};

// The play choices a player makes and keeps: the picture's quality as the
// menu shows it (0..16, none until the player chose one) and the game's
// speed in percent (one of PlaySpeeds), which changes the tick's period and
// never the rules.
constexpr int PlaySpeeds[] = {50, 75, 100, 150, 200};
struct PlaySettings {
  std::optional<int> quality;
  int speedPercent = 100;
  bool operator==(const PlaySettings&) const = default;
};

constexpr int ClientWidth = 644;
constexpr int ClientHeight = 505;

class Platform {
 public:
  virtual ~Platform() = default;

  // The main window: outer size 650 x 530, client area 644 x 505.
  virtual bool createMainWindow(std::string_view title, int outerWidth, int outerHeight,
                                WindowProcedure procedure) = 0;
  virtual void showMainWindow() = 0;
  // Destroys the main window (delivers Destroy).
  virtual void destroyMainWindow() = 0;

  // The desktop-sized back buffer into which all drawing goes.
  virtual Surface& backBuffer() = 0;
  // Marks the client area for painting: the layer shows the back buffer as
  // it then stands once the message being handled is done.
  virtual void invalidate() = 0;

  // One periodic timer, delivered as Timer messages. Messages never pile up:
  // at most one is pending and a late tick is not made up.
  virtual void startTimer(uint32_t periodMs) = 0;
  virtual void stopTimer() = 0;

  // Runs until postQuit; returns its code.
  virtual int runMessageLoop() = 0;
  virtual void postQuit(int code) = 0;

  // Milliseconds since some start, wrapping at 2^32.
  virtual uint32_t tickCount() = 0;
  // The clock in seconds.
  virtual int64_t secondsNow() = 0;

  // The game's way to a box or a dialog: it never waits for the player. A
  // layer that shows the system's own box or dialog, blocking inside the
  // layer, gives the answer at once; a layer that draws them as views over
  // its picture gives none and hands the answer to the answer procedure once
  // the player has given it (a box's as its BoxAnswer, a dialog's as the
  // value given to end()). The procedure outlives the dialog.
  virtual std::optional<BoxAnswer> showBox(std::string_view text, std::string_view caption,
                                           BoxButtons buttons) = 0;
  virtual std::optional<int> showDialog(const DialogTemplate& dialog, DialogProcedure& procedure) = 0;
  // Where the answers of boxes and dialogs shown without waiting go.
  using AnswerProcedure = std::function<void(int answer)>;
  virtual void setAnswerProcedure(AnswerProcedure procedure) { static_cast<void>(procedure); }

  // A dialog that is a window of its own, centred on the screen, with the
  // given window icon (the launcher), for a program whose only window it
  // is: runs the program's loop until the dialog has ended and returns the
  // value given to end(), or IdCancel when the window is closed.
  virtual int runDialogWindow(const DialogTemplate& dialog, DialogProcedure& procedure,
                              const Bitmap* icon) = 0;
  // The same dialog without waiting, for a layer whose loop the page drives:
  // `ended` gets the value once the dialog has ended. By default it is the
  // dialog run to its end.
  using DialogEnded = std::function<void(int result)>;
  virtual void startDialogWindow(const DialogTemplate& dialog, DialogProcedure& procedure, const Bitmap* icon,
                                 DialogEnded ended) {
    const int result = runDialogWindow(dialog, procedure, icon);
    if (ended) ended(result);
  }

  // The files just committed are kept where the system keeps them besides
  // its own folders (a browser's store); `done` tells whether they are. A
  // layer that keeps them nowhere else says so at once. Until `done` runs,
  // the layer holds back input and time, as a system's write would.
  using KeptProcedure = std::function<void(bool kept)>;
  virtual void whenKept(KeptProcedure done) {
    if (done) done(true);
  }

  // Starts playing what `source` gives at `sampleRate`; false when there is
  // no device (missing, busy, refused): the game then goes on silently. The
  // source must outlive the layer.
  virtual bool startSound(int sampleRate, SoundSource source) {
    (void)sampleRate;
    (void)source;
    return false;
  }
  // The settings the player last chose (the defaults where none are kept),
  // and keeping new ones; a layer that cannot keep them forgets them.
  virtual SoundSettings soundSettings() { return {}; }
  virtual void keepSoundSettings(const SoundSettings& settings) { (void)settings; }
  // The player's choice between assisted play (the play aids on) and classic
  // play, which a layer keeps with its display settings. A layer that keeps
  // no settings plays classic unless it says otherwise.
  virtual bool assistedPlay() { return false; }
  virtual void keepAssistedPlay(bool assisted) { static_cast<void>(assisted); }
  // The kept quality and speed, kept with the display settings as well.
  virtual PlaySettings playSettings() { return {}; }
  virtual void keepPlaySettings(const PlaySettings& settings) { static_cast<void>(settings); }
  // A file the game has just written for the player to keep (a replay): a
  // layer whose files do not outlive it (the page's) offers it to be saved
  // elsewhere, and is true when it did.
  virtual bool offerDownload(std::string_view path) {
    static_cast<void>(path);
    return false;
  }
};

}  // namespace platform
