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
#include "platform/loop_backend.h"

namespace platform::headless {

// Thrown out of the game when the input has run out (the script and the
// periods of --ticks): the run ends where it stands, possibly inside a box.
struct RunEnded {};

class HeadlessPlatform : public LoopBackend {
 public:
  static constexpr int BackBufferWidth = 1024;
  static constexpr int BackBufferHeight = 768;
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

  bool createMainWindow(std::string_view title, int outerWidth, int outerHeight,
                        WindowProcedure procedure) override;
  void showMainWindow() override {}
  void destroyMainWindow() override;
  Surface& backBuffer() override { return backBuffer_; }
  void paint() override;
  void startTimer(uint32_t periodMs) override;
  int runMessageLoop() override;
  uint32_t tickCount() override { return clock_; }
  int64_t secondsNow() override;
  BoxAnswer messageBox(std::string_view text, std::string_view caption,
                       BoxButtons buttons) override;
  int runDialog(const DialogTemplate& dialog, DialogProcedure& procedure) override;
  int runDialogWindow(const DialogTemplate& dialog, DialogProcedure& procedure,
                      const Bitmap* icon) override;

  // The client area as the window shows it now: the last painted picture
  // with the open boxes and dialogs over it.
  Surface windowPicture() const;
  bool writeScreenshot(const std::string& file) const;

  int64_t periodsPassed() const { return periods_; }
  bool boxOpen() const { return !views().empty(); }

 private:
  enum class Context { Window, Box, Dialog };

  void runPeriod();
  // Delivers a message, then a Paint when the window was invalidated.
  bool deliverAndPaint(const Message& message);
  // Carries out the next step of the input in the given context; throws
  // RunEnded when there is none.
  void step(Context context);
  void windowCommand(Command& command);
  void boxCommand(Command& command, MessageBoxView& box);
  void dialogCommand(Command& command, DialogView& dialog);
  void viewInput(const Command& command, ModalView& view);
  bool periodsCommand(Command& command);
  void fileCommand(const Command& command);
  void runView(ModalView& view, Context context);

  std::vector<Command> script_;
  size_t next_ = 0;
  std::ostream& out_;

  Surface backBuffer_;
  Surface picture_;
  uint32_t clock_ = FirstTickCount;
  int64_t periods_ = 0;
  std::optional<Surface> endPicture_;
};

}  // namespace platform::headless
