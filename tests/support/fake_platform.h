// A layer for tests: a 1024 x 768 back buffer, a clock the test sets, and
// message boxes and dialogs answered by the test.
#pragma once

#include <deque>
#include <map>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace zandrix::testing {

struct BoxRecord {
  std::string text;
  std::string caption;
  platform::BoxButtons buttons;
};

class FakePlatform : public platform::Platform {
 public:
  FakePlatform();
  ~FakePlatform() override;

  bool createMainWindow(std::string_view title, int outerWidth, int outerHeight,
                        platform::WindowProcedure procedure) override;
  void showMainWindow() override {}
  void destroyMainWindow() override;
  platform::Surface& backBuffer() override { return surface; }
  void invalidate() override { ++invalidations; }
  void startTimer(uint32_t periodMs) override {
    timerRunning = true;
    timerPeriodMs = periodMs;
  }
  void stopTimer() override { timerRunning = false; }
  bool assistedPlay() override { return assisted; }
  void keepAssistedPlay(bool on) override { assisted = on; }
  platform::PlaySettings playSettings() override { return play; }
  void keepPlaySettings(const platform::PlaySettings& settings) override { play = settings; }
  int runMessageLoop() override { return quitCode; }
  void postQuit(int code) override { quitCode = code; quitPosted = true; }
  uint32_t tickCount() override { return now; }
  int64_t secondsNow() override { return seconds; }
  platform::BoxAnswer messageBox(std::string_view text, std::string_view caption,
                                 platform::BoxButtons buttons);
  int runDialog(const platform::DialogTemplate& dialog, platform::DialogProcedure& procedure);
  std::optional<int> showDialog(const platform::DialogTemplate& dialog,
                                platform::DialogProcedure& dialogProcedure) override {
    return runDialog(dialog, dialogProcedure);
  }
  int runDialogWindow(const platform::DialogTemplate& dialog, platform::DialogProcedure& procedure,
                      const platform::Bitmap* icon) override;
  // With answersLater, a box is only recorded: the test answers it through
  // the shell, as a layer that draws its boxes does.
  std::optional<platform::BoxAnswer> showBox(std::string_view text, std::string_view caption,
                                             platform::BoxButtons buttons) override;
  bool answersLater = false;

  platform::Surface surface{1024, 768, 0};
  uint32_t now = 1000000;
  int64_t seconds = 12345;
  bool timerRunning = false;
  int invalidations = 0;
  int quitCode = 0;
  bool quitPosted = false;
  platform::WindowProcedure procedure;

  std::vector<BoxRecord> boxes;
  // The choice of assisted or classic play the layer keeps; classic at first.
  bool assisted = false;
  platform::PlaySettings play{};
  uint32_t timerPeriodMs = 0;
  // Answers for the next boxes in turn; when empty, OK or Yes.
  std::deque<platform::BoxAnswer> answers;
  // Called while a box is open, before it is answered (for example to deliver
  // timer messages as the nested loop would).
  std::function<void()> whileBoxOpen;
  // Runs an opened dialog: given the template, the procedure and a handle
  // whose state the test drives. When unset, the dialog is cancelled.
  std::function<int(const platform::DialogTemplate&, platform::DialogProcedure&,
                    platform::DialogHandle&)>
      dialogDriver;
};

// A dialog handle that keeps check states and texts in maps.
class FakeDialogHandle : public platform::DialogHandle {
 public:
  bool isChecked(int id) const override;
  void setChecked(int id, bool checked) override { checks[id] = checked; }
  std::string text(int id, size_t maxChars) const override;
  void setText(int id, std::string_view text) override { texts[id] = std::string(text); }
  void end(int result) override { ended = true; endResult = result; }

  std::map<int, bool> checks;
  std::map<int, std::string> texts;
  bool ended = false;
  int endResult = 0;
};

}  // namespace zandrix::testing
