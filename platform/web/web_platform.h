// The layer in a web page: the client area is a canvas, input comes from the
// page's key and mouse events, and the page drives the loop: it calls for one
// round whenever input came, a timer period is due or the browser answered,
// and the round never waits.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/gui/modal.h"
#include "platform/view_loop.h"
#include "platform/gui/pad_keys.h"
#include "platform/web/shown_picture.h"

namespace platform::web {

// One input event as the page queues it.
struct PageEvent {
  // Close: the page's way back to the collections, the main window's close box.
  // LetGo: the page lost the player's attention (another tab, another
  // window); the pad lets go of what it held, as the keyboard's keys do.
  // Replay: the player handed the page a replay file (dropped or chosen).
  enum class Kind { None = 0, KeyDown, KeyUp, Character, MouseMove, MouseDown, MouseUp, Close, LetGo,
                    Replay };
  Kind kind = Kind::None;
  uint32_t key = 0;  // KeyDown, KeyUp: virtual-key code; Character: the ASCII code
  int x = 0;         // mouse events: picture coordinates
  int y = 0;
  bool rightButton = false;
  uint32_t modifiers = 0;  // bits of platform::modifier: Shift, Control, Alt
  bool repeat = false;     // KeyDown: the keyboard repeats a key held down
};

class WebPlatform : public ViewLoop {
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
  // Takes a replay file the player handed the page, once no box or dialog
  // is open over the game; until it is set (the choice of collections), the
  // file waits, and the choice gives way to it.
  std::function<void()> replayHanded;
  // Whether a handed replay waits for the program, and taking the mark.
  bool takeReplayMark();
  // Starts keeping the files just committed in the browser, each store it
  // starts reported under `ticket`; returns how many it started.
  std::function<int(int ticket)> keepFiles;

  // One round for the page: the browser's answers to stores, then the loop's
  // round unless a store is still under way (input and time wait for it, as
  // they wait for a system's write). False once a quit was posted, its code
  // in `code`.
  bool pageRound(int& code);
  // When the page should call for the next round: milliseconds, -1 when
  // only input or the browser's answer can bring anything.
  int msUntilPageRound() const;
  // For the page's figures: `count` periods of the stepped clock delivered
  // at once with nothing shown, the loop as it runs without the page (no
  // call out of the program, no picture compared or converted). The next
  // picture shown is compared with the last one the canvas got.
  void deliverPeriodsUnshown(int count);
  void whenKept(KeptProcedure done) override;

  bool createMainWindow(std::string_view title, int outerWidth, int outerHeight,
                        WindowProcedure procedure) override;
  void showMainWindow() override;
  void destroyMainWindow() override;
  int64_t secondsNow() override;
  bool startSound(int sampleRate, SoundSource source) override;
  SoundSettings soundSettings() override;
  void keepSoundSettings(const SoundSettings& settings) override;
  // Assisted unless the player chose classic play in this browser.
  bool assistedPlay() override;
  void keepAssistedPlay(bool assisted) override;
  PlaySettings playSettings() override;
  void keepPlaySettings(const PlaySettings& settings) override;
  // The page's files are gone at the next reload: a kept file is offered as a download.
  bool offerDownload(std::string_view path) override;

 protected:
  uint64_t nowMs() const override;
  void takeInput(int timeoutMs, const Modal* modal) override;
  void showMain(const Surface& picture) override { present(picture); }
  void showDialogWindow(const Surface& picture) override { present(picture); }
  // The dialog fills the canvas, which takes the dialog's own size.
  bool openDialogWindow(std::string_view, int, int, const Bitmap*) override { return true; }
  void passTime() override;
  void afterRound() override;

 private:
  void present(const Surface& picture);
  // The changed rows as the canvas takes them, made here where the loop is
  // compiled rather than pixel by pixel in the page's script.
  std::vector<uint32_t> canvasRows_;
  // The page's event as our input, its mouse held inside an area of width x height.
  static InputEvent inputOf(const PageEvent& event, int width, int height);
  // The pads' changes since the last round, to the open view or the window.
  void readPads(const Modal* modal);
  // The playing pad lets go of its keys; the next one to send input plays.
  void letGoOfThePad(const Modal* modal);
  void deliverPadKeys(const std::vector<InputEvent>& events, const Modal* modal);
  void deliverSteppedPeriods();
  void answerStateRequest();
  void handReplayOver(const Modal* modal);

  void takeKeptAnswers();
  bool keeping() const { return !keeps_.empty(); }

  // A keep of committed files under way: its stores still unanswered and
  // whether all answered so far kept them.
  struct Keep {
    int ticket = 0;
    int unanswered = 0;
    bool kept = true;
    KeptProcedure done;
  };
  std::vector<Keep> keeps_;
  int nextTicket_ = 1;
  bool stepped_;
  ShownPicture shown_;
  PolledPads pads_;
  // Whether the last reading found a pad: the loop then looks again each frame.
  bool padConnected_ = false;
  bool replayWaiting_ = false;
  uint32_t steppedClock_ = SteppedFirstTickCount;
  bool unshown_ = false;
};

}  // namespace platform::web
