#include "platform/null/null_platform.h"

#include <algorithm>
#include <utility>

namespace platform::null {

NullPlatform::NullPlatform(std::vector<TimedInput> input, uint32_t endMs)
    : ViewLoop(ClientWidth, ClientHeight),
      input_(std::move(input)),
      endMs_(endMs),
      shown_(ClientWidth, ClientHeight, LightGrey) {}

bool NullPlatform::createMainWindow(std::string_view /*title*/, int outerWidth, int outerHeight,
                                    WindowProcedure procedure) {
  return openMainPicture(outerWidth, outerHeight, std::move(procedure));
}

void NullPlatform::destroyMainWindow() {
  if (!windowAttached()) return;
  deliver({MessageType::Destroy, 0, 0});
  detachWindow();
}

int64_t NullPlatform::secondsNow() {
  return FirstSecond + static_cast<int64_t>((clock_ - FirstTickCount) / 1000);
}

// Handles the input that is due; with none, waiting is the clock moving on to
// the next input or the end of the timeout, whichever comes first.
void NullPlatform::takeInput(int timeoutMs, const Modal* modal) {
  if (inputDue()) {
    while (inputDue() && !inputMovesOn(modal)) {
      const TimedInput& input = input_[next_++];
      if (input.close) {
        handleClose(modal);
      } else {
        handleInput(input.event, modal);
      }
    }
    return;
  }
  // The clock has reached the end of the run: it ends where it stands,
  // possibly in a box.
  if (clock_ >= endMs_) {
    endRun();
    return;
  }
  uint64_t until = next_ < input_.size() ? input_[next_].atMs : endMs_;
  until = std::min<uint64_t>(until, endMs_);
  if (timeoutMs >= 0) until = std::min<uint64_t>(until, uint64_t{clock_} + uint64_t(timeoutMs));
  clock_ = static_cast<uint32_t>(until);
}

void NullPlatform::show(const Surface& picture) {
  shown_ = picture;
  ++pictures_;
}

}  // namespace platform::null
