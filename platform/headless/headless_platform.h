// The layer without a window: time passes only in timer periods of a
// virtual clock, and input comes from a script.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "platform/headless/script.h"
#include "platform/gui/modal.h"
#include "platform/view_loop.h"

namespace platform::headless {

class HeadlessPlatform : public ViewLoop {
 public:
  // The game draws the client area alone, and nothing here shows more.
  static constexpr int BackBufferWidth = ClientWidth;
  static constexpr int BackBufferHeight = ClientHeight;
  static constexpr uint32_t FirstTickCount = 1000000;
  static constexpr uint32_t PeriodMs = 30;

  // totalPeriods: once the script has run out, let periods pass until this
  // many have passed in all. Boxes and answers are reported on out.
  HeadlessPlatform(std::vector<Command> script, std::optional<int64_t> totalPeriods,
                   std::ostream& out);
  ~HeadlessPlatform() override;

  // Called for the script's `state FILE`; returns false when the file could
  // not be written.
  std::function<bool(const std::string& file)> stateWriter;
  // Called at the end of every timer period, after its message (if any) has
  // been handled; also for the periods that pass while a box is open.
  std::function<void()> periodEnded;
  // When set, every period's sound (30 ms of what the game's source gives)
  // is appended here, so that a run's sound is the same tick for tick
  // wherever it is rendered; nothing is played.
  std::vector<int16_t>* soundRecording = nullptr;
  // A recording stops at an hour (160 MB), and says so here.
  static constexpr size_t MaxRecordedFrames = 22050u * 3600u;
  bool soundRecordingFull = false;
  // The play aids: off unless asked for, so that every run is classic play
  // as the scripts were written for.
  bool assisted = false;
  // The quality and speed a run was given; kept for the run alone.
  PlaySettings play{};

  bool createMainWindow(std::string_view title, int outerWidth, int outerHeight,
                        WindowProcedure procedure) override;
  void showMainWindow() override {}
  void destroyMainWindow() override;
  // Nothing is shown, and the picture is taken only when something needs it:
  // a screenshot, the end of the run, or the game drawing into the back
  // buffer again (a drawing that is not painted must not reach the picture).
  void paint() override { pictureDue_ = true; }
  Surface& backBuffer() override {
    catchUpPicture();
    return ViewLoop::backBuffer();
  }
  int64_t secondsNow() override;
  std::optional<BoxAnswer> showBox(std::string_view text, std::string_view caption,
                                   BoxButtons buttons) override;
  bool startSound(int sampleRate, SoundSource source) override;

  // The client area as the window shows it now: the last painted picture
  // with the open boxes and dialogs over it.
  Surface windowPicture();
  bool writeScreenshot(const std::string& file);

  bool assistedPlay() override { return assisted; }
  void keepAssistedPlay(bool on) override { assisted = on; }
  PlaySettings playSettings() override { return play; }
  void keepPlaySettings(const PlaySettings& settings) override { play = settings; }

  int64_t periodsPassed() const { return periods_; }
  bool boxOpen() const { return !views().empty(); }
  // The open view, and once the run has ended the one open as it ended
  // (the boxes go as the end unwinds them, but the run ended with it open).
  std::string openViewKind() const;

 protected:
  uint64_t nowMs() const override { return clock_; }
  // Time passes only in the script's periods: a round is one step of it.
  void pump(const Modal* modal) override;
  void takeInput(int, const Modal* modal) override { step(modal); }
  void showMain(const Surface&) override {}
  void showDialogWindow(const Surface&) override {}
  bool openDialogWindow(std::string_view, int, int, const Bitmap*) override { return true; }
  bool viewsAlwaysOverPicture() const override { return true; }
  void viewAnswered(const ModalView& view) override;

 private:
  SoundSource sound_;
  int soundRate_ = 0;

  void runPeriod();
  void sayBoxOpened(std::string_view text, std::string_view caption, BoxButtons buttons);
  void sayBoxAnswered(BoxAnswer answer);
  void recordPeriodSound();
  // Delivers a message, then paints when the window was invalidated.
  bool deliverAndPaint(const Message& message);
  // Carries out the next step of the input for the window or the open view;
  // when there is none the run ends where it stands (runIsOver).
  void step(const Modal* modal);
  void windowCommand(Command& command);
  void boxCommand(Command& command, const Modal& modal, MessageBoxView& box);
  void dialogCommand(Command& command, const Modal& modal, DialogView& dialog);
  void viewInput(const Command& command, const Modal& modal);
  bool periodsCommand(Command& command);
  void fileCommand(const Command& command);

  std::vector<Command> script_;
  size_t next_ = 0;
  std::ostream& out_;

  uint32_t clock_ = FirstTickCount;
  int64_t periods_ = 0;
  // Takes the last painted back buffer into the picture, if not yet taken.
  void catchUpPicture();

  bool pictureDue_ = false;
  // At the end of the run the picture stands as it was.
  bool ended_ = false;
  std::optional<Surface> endPicture_;
  std::optional<std::string> endView_;
};

}  // namespace platform::headless
