// The layer on no system at all: the smallest backend that runs the game,
// and the template for the next system. Everything a backend shares with the
// others is ViewLoop's; what is left here is what every new backend writes:
// its clock, how it waits for input, how it shows a picture, and its windows.
// Here the clock is virtual, the input is a list given in advance, and a
// picture is kept instead of shown.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/gui/modal.h"
#include "platform/view_loop.h"

namespace platform::null {

// One input and the moment it arrives.
struct TimedInput {
  uint32_t atMs = 0;  // on the layer's clock
  InputEvent event;
  bool close = false;  // the main window's close box instead of the event
};

class NullPlatform : public ViewLoop {
 public:
  static constexpr uint32_t FirstTickCount = 1000000;
  static constexpr int64_t FirstSecond = 1700000000;

  // input in the order it arrives; the run ends at endMs at the latest.
  NullPlatform(std::vector<TimedInput> input, uint32_t endMs);

  bool createMainWindow(std::string_view title, int outerWidth, int outerHeight,
                        WindowProcedure procedure) override;
  void showMainWindow() override { presentMain(); }
  void destroyMainWindow() override;
  int64_t secondsNow() override;

  // What the window shows now, and how many pictures it was given.
  const Surface& shown() const { return shown_; }
  int pictures() const { return pictures_; }
  // The input not handled yet.
  size_t inputLeft() const { return input_.size() - next_; }

 protected:
  uint64_t nowMs() const override { return clock_; }
  void takeInput(int timeoutMs, const Modal* modal) override;
  void showMain(const Surface& picture) override { show(picture); }
  void showDialogWindow(const Surface& picture) override { show(picture); }
  // A dialog's own window needs nothing of a system that has none.
  bool openDialogWindow(std::string_view, int, int, const Bitmap*) override { return true; }

 private:
  void show(const Surface& picture);
  bool inputDue() const { return next_ < input_.size() && input_[next_].atMs <= clock_; }

  std::vector<TimedInput> input_;
  size_t next_ = 0;
  uint32_t endMs_;
  uint32_t clock_ = FirstTickCount;
  Surface shown_;
  int pictures_ = 0;
};

}  // namespace platform::null
